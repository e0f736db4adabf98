/*
 * Compiles the XPM data of the pictures into the program and decodes it into one ImageDB of
 * heap-allocated wxImages. The decoding can run beside other work: startImageStore launches a
 * worker thread that builds the store into builtImages, and awaitImageStore joins that thread and
 * publishes the result as images. The start must come before the wait, and images is usable only
 * after the wait. The join is the only synchronisation, so nothing else may touch builtImages in
 * between.
 */
#include "app/images.h"

#include "app/XpmDecoder.h"

#include <thread>

// The XPM data, one file per picture.
#include "app/images/grey_bg.xpm"
#include "app/images/dark_bg.xpm"
#include "app/images/media_bg.xpm"
#include "app/images/slider_but.xpm"
#include "app/images/doc_new.xpm"
#include "app/images/doc_new_active.xpm"
#include "app/images/doc_save.xpm"
#include "app/images/doc_save_active.xpm"
#include "app/images/doc_save_as.xpm"
#include "app/images/doc_save_as_active.xpm"
#include "app/images/media_load.xpm"
#include "app/images/media_load_active.xpm"
#include "app/images/doc_load.xpm"
#include "app/images/doc_load_active.xpm"
#include "app/images/copy_normal.xpm"
#include "app/images/copy_active.xpm"
#include "app/images/cut_normal.xpm"
#include "app/images/cut_active.xpm"
#include "app/images/paste_normal.xpm"
#include "app/images/paste_active.xpm"
#include "app/images/undo.xpm"
#include "app/images/undo_active.xpm"
#include "app/images/redo.xpm"
#include "app/images/redo_active.xpm"
#include "app/images/sync.xpm"
#include "app/images/sync_active.xpm"
#include "app/images/setting.xpm"
#include "app/images/setting_active.xpm"
#include "app/images/fullscreen.xpm"
#include "app/images/fullscreen_active.xpm"
#include "app/images/video_show.xpm"
#include "app/images/show_video_active.xpm"
#include "app/images/seperator.xpm"
#include "app/images/spinbuttons.xpm"
#include "app/images/comboBut_normal.xpm"
#include "app/images/hideBar_right2.xpm"
#include "app/images/hideBar_up2.xpm"
#include "app/images/hideBar_down2.xpm"
#include "app/images/rew.xpm"
#include "app/images/forw.xpm"
#include "app/images/play.xpm"
#include "app/images/pause.xpm"
#include "app/images/next_arrow.xpm"
#include "app/images/prev_arrow.xpm"
#include "app/images/plus.xpm"
#include "app/images/minus.xpm"
#include "app/images/hidePanelUp.xpm"
#include "app/images/hidePanelDown.xpm"
#include "app/images/hidePanelUp_active.xpm"
#include "app/images/hidePanelDown_active.xpm"
#include "app/images/hidingPanelBar.xpm"
#include "app/images/arrow2_up.xpm"
#include "app/images/arrow2_down.xpm"
#include "app/images/arrow2_up_right.xpm"
#include "app/images/arrow2_down_left.xpm"
#include "app/images/edit_01.xpm"
#include "app/images/edit_02.xpm"
#include "app/images/media_logo1.xpm"
#include "app/images/play_logo.xpm"
#include "app/images/pause_logo.xpm"
#include "app/images/ControlBarExpand.xpm"
#include "app/images/ControlBarReduce.xpm"
#include "app/images/zoom_in.xpm"
#include "app/images/zoom_out.xpm"
#include "app/images/zoom_in_active.xpm"
#include "app/images/zoom_out_active.xpm"
#include "app/images/zoom_in_grey.xpm"
#include "app/images/zoom_out_grey.xpm"
#include "app/images/zoom_in_grey_active.xpm"
#include "app/images/zoom_out_grey_active.xpm"
#include "app/images/sub_normal.xpm"
#include "app/images/sub_active.xpm"
#include "app/images/sup_normal.xpm"
#include "app/images/sup_active.xpm"
#include "app/images/bold_normal.xpm"
#include "app/images/bold_active.xpm"
#include "app/images/italic_normal.xpm"
#include "app/images/italic_active.xpm"
#include "app/images/underline_normal.xpm"
#include "app/images/underline_active.xpm"
#include "app/images/button_normal.xpm"
#include "app/images/button_active.xpm"
#include "app/images/close_but.xpm"
#include "app/images/close_but_selected.xpm"
#include "app/images/but_grey.xpm"
#include "app/images/but_orange.xpm"
#include "app/images/dialog_logo.xpm"
#include "app/images/lang_but_de.xpm"
#include "app/images/lang_but_en.xpm"
#include "app/images/lang_but_fr.xpm"
#include "app/images/lang_but_es.xpm"

// Null until awaitImageStore has run, or until other code assigns a store; using it earlier
// dereferences a null pointer.
ImageDB* images = nullptr;

namespace {

// Joinable from startImageStore until awaitImageStore. A std::thread that is still joinable when
// it is destroyed terminates the process, so every start needs its wait, also on an early way out
// of the program.
std::thread imageStoreBuilder;
// Hand-over slot: the worker writes it, and the waiting thread reads it only after the join. That
// order is why it needs neither a lock nor an atomic.
ImageDB* builtImages = nullptr;

}  // namespace

// Returns at once while the pictures are still being decoded. It must not be called again before
// awaitImageStore, because assigning to a thread object that is still joinable terminates the
// process.
void startImageStore()
{
    // Done before the worker exists, so the global handler list is not being changed here while
    // the pictures are built.
    wxInitAllImageHandlers();  // the toolkit's lists: on this thread
    // The tag picks the constructor that leaves the handlers alone; the default one would register
    // them again, and on the worker. An exception that leaves the lambda ends the program, as
    // nothing here catches it.
    imageStoreBuilder = std::thread([] { builtImages = new ImageDB(ImageDB::PicturesOnly{}); });
}

void awaitImageStore()
{
    // Covers a wait without a start and a second wait: after the first join the thread is no
    // longer joinable, and images keeps its value.
    if (!imageStoreBuilder.joinable())
        return;
    // Blocks until the last picture is decoded. Everything the worker wrote is visible to this
    // thread from here on, so the pointer may be read only below this line.
    imageStoreBuilder.join();
    images = builtImages;
    // Leaves images as the one pointer to the store.
    builtImages = nullptr;
}

// Each call allocates a new image that the caller owns; the constructor stores it in a member and
// the destructor deletes it.
wxImage* ImageDB::make(const char* const* xpm)
{
    auto* image = new wxImage(decodeXpm(xpm));
    // Pixels of exactly this colour, "#FF00CC" in the XPM text, are treated as transparent. A near
    // shade such as "#FF00CB" is drawn as it is, so edited pictures must keep the exact value.
    image->SetMaskColour(255, 0, 204);
    image->SetMask(true);
    return image;
}

// Builds the whole store on the calling thread: the delegated constructor decodes the pictures
// first, then the body registers the handlers.
ImageDB::ImageDB() : ImageDB(PicturesOnly{})
{
    wxInitAllImageHandlers();
}

// The parameter is unnamed because only its type matters, to select this constructor. A new
// picture needs its XPM include above, a member, a line here and a delete in the destructor. A
// member left out here must at least be null, since the destructor deletes it regardless.
ImageDB::ImageDB(PicturesOnly)
{
    // No picture depends on another, so the order of these lines is free.
    grey_bg = make(grey_bg_xpm);
    dark_bg = make(dark_bg_xpm);
    media_bg = make(media_bg_xpm);
    slider_but = make(slider_but_xpm);
    hidePanelUp = make(hidePanelUp_xpm);
    hidePanelDown = make(hidePanelDown_xpm);
    hidePanelUp_active = make(hidePanelUp_active_xpm);
    hidePanelDown_active = make(hidePanelDown_active_xpm);
    hidingPanelBar = make(hidingPanelBar_xpm);
    plus = make(plus_xpm);
    minus = make(minus_xpm);
    arrow2_up = make(arrow2_up_xpm);
    arrow2_down = make(arrow2_down_xpm);
    arrow2_up_right = make(arrow2_up_right_xpm);
    arrow2_down_left = make(arrow2_down_left_xpm);
    edit_01 = make(edit_01_xpm);
    edit_02 = make(edit_02_xpm);
    media_logo1 = make(media_logo1_xpm);
    play_logo = make(play_logo_xpm);
    pause_logo = make(pause_logo_xpm);
    ControlBarExpand = make(ControlBarExpand_xpm);
    ControlBarReduce = make(ControlBarReduce_xpm);
    doc_new = make(doc_new_xpm);
    doc_new_active = make(doc_new_active_xpm);
    doc_save = make(doc_save_xpm);
    doc_save_active = make(doc_save_active_xpm);
    doc_save_as = make(doc_save_as_xpm);
    doc_save_as_active = make(doc_save_as_active_xpm);
    doc_load = make(doc_load_xpm);
    doc_load_active = make(doc_load_active_xpm);
    sync = make(sync_xpm);
    sync_active = make(sync_active_xpm);
    next_arrow = make(next_arrow_xpm);
    prev_arrow = make(prev_arrow_xpm);
    media_load = make(media_load_xpm);
    media_load_active = make(media_load_active_xpm);
    copy_normal = make(copy_normal_xpm);
    copy_active = make(copy_active_xpm);
    cut_normal = make(cut_normal_xpm);
    cut_active = make(cut_active_xpm);
    paste_normal = make(paste_normal_xpm);
    paste_active = make(paste_active_xpm);
    undo = make(undo_xpm);
    undo_active = make(undo_active_xpm);
    redo = make(redo_xpm);
    redo_active = make(redo_active_xpm);
    setting = make(setting_xpm);
    setting_active = make(setting_active_xpm);
    fullscreen = make(fullscreen_xpm);
    fullscreen_active = make(fullscreen_active_xpm);
    video_show = make(video_show_xpm);
    // Its name swaps the words of video_show, so a search for that name misses it.
    show_video_active = make(show_video_active_xpm);
    zoom_in = make(zoom_in_xpm);
    zoom_out = make(zoom_out_xpm);
    zoom_in_active = make(zoom_in_active_xpm);
    zoom_out_active = make(zoom_out_active_xpm);
    zoom_in_grey = make(zoom_in_grey_xpm);
    zoom_out_grey = make(zoom_out_grey_xpm);
    zoom_in_grey_active = make(zoom_in_grey_active_xpm);
    zoom_out_grey_active = make(zoom_out_grey_active_xpm);
    seperator = make(seperator_xpm);
    spinbuttons = make(spinbuttons_xpm);
    comboBut_normal = make(comboBut_normal_xpm);
    rew = make(rew_xpm);
    forw = make(forw_xpm);
    play = make(play_xpm);
    pause = make(pause_xpm);
    hideBar_right2 = make(hideBar_right2_xpm);
    hideBar_up2 = make(hideBar_up2_xpm);
    hideBar_down2 = make(hideBar_down2_xpm);
    bold_normal = make(bold_normal_xpm);
    bold_active = make(bold_active_xpm);
    italic_normal = make(italic_normal_xpm);
    italic_active = make(italic_active_xpm);
    underline_normal = make(underline_normal_xpm);
    underline_active = make(underline_active_xpm);
    sub_normal = make(sub_normal_xpm);
    sub_active = make(sub_active_xpm);
    sup_normal = make(sup_normal_xpm);
    sup_active = make(sup_active_xpm);
    button_normal = make(button_normal_xpm);
    button_active = make(button_active_xpm);
    close_but = make(close_but_xpm);
    close_but_selected = make(close_but_selected_xpm);
    but_grey = make(but_grey_xpm);
    but_orange = make(but_orange_xpm);
    dialog_logo = make(dialog_logo_xpm);
    lang_but_de = make(lang_but_de_xpm);
    lang_but_en = make(lang_but_en_xpm);
    lang_but_fr = make(lang_but_fr_xpm);
    lang_but_es = make(lang_but_es_xpm);
}

// Frees the pictures only. The global images is not reset, so whoever deletes the store it points
// to must also stop using that pointer.
ImageDB::~ImageDB()
{
    // These lines follow the order of the includes, not that of the constructor; compare them with
    // the includes to find a picture that is missing or listed twice. A missing one leaks, and a
    // repeated one is freed twice.
    delete grey_bg;
    delete dark_bg;
    delete media_bg;
    delete slider_but;
    delete doc_new;
    delete doc_new_active;
    delete doc_save;
    delete doc_save_active;
    delete doc_save_as;
    delete doc_save_as_active;
    delete media_load;
    delete media_load_active;
    delete doc_load;
    delete doc_load_active;
    delete copy_normal;
    delete copy_active;
    delete cut_normal;
    delete cut_active;
    delete paste_normal;
    delete paste_active;
    delete undo;
    delete undo_active;
    delete redo;
    delete redo_active;
    delete sync;
    delete sync_active;
    delete setting;
    delete setting_active;
    delete fullscreen;
    delete fullscreen_active;
    delete video_show;
    delete show_video_active;
    delete seperator;
    delete spinbuttons;
    delete comboBut_normal;
    delete hideBar_right2;
    delete hideBar_up2;
    delete hideBar_down2;
    delete rew;
    delete forw;
    delete play;
    delete pause;
    delete next_arrow;
    delete prev_arrow;
    delete plus;
    delete minus;
    delete hidePanelUp;
    delete hidePanelDown;
    delete hidePanelUp_active;
    delete hidePanelDown_active;
    delete hidingPanelBar;
    delete arrow2_up;
    delete arrow2_down;
    delete arrow2_up_right;
    delete arrow2_down_left;
    delete edit_01;
    delete edit_02;
    delete media_logo1;
    delete play_logo;
    delete pause_logo;
    delete ControlBarExpand;
    delete ControlBarReduce;
    delete zoom_in;
    delete zoom_out;
    delete zoom_in_active;
    delete zoom_out_active;
    delete zoom_in_grey;
    delete zoom_out_grey;
    delete zoom_in_grey_active;
    delete zoom_out_grey_active;
    delete sub_normal;
    delete sub_active;
    delete sup_normal;
    delete sup_active;
    delete bold_normal;
    delete bold_active;
    delete italic_normal;
    delete italic_active;
    delete underline_normal;
    delete underline_active;
    delete button_normal;
    delete button_active;
    delete close_but;
    delete close_but_selected;
    delete but_grey;
    delete but_orange;
    delete dialog_logo;
    delete lang_but_de;
    delete lang_but_en;
    delete lang_but_fr;
    delete lang_but_es;
}
