// The built-in pictures: button faces, background tiles, bar handles and
// logos, compiled into the program as XPM data (tools/make-images.py draws
// them). Pixels of the mask colour (255,0,204) are transparent wherever an
// image is drawn through a bitmap.
#pragma once

#include <wx/image.h>

class ImageDB {
public:
    // Registers the toolkit's image handlers, then builds every picture.
    ImageDB();
    // Builds the pictures alone: the built-in ones are all of the generated
    // form, which is read without any state of the toolkit, so this may run
    // on another thread once the handlers are registered.
    struct PicturesOnly {};
    explicit ImageDB(PicturesOnly);
    ~ImageDB();
    ImageDB(const ImageDB&) = delete;
    ImageDB& operator=(const ImageDB&) = delete;

    // Read by the windows that draw them; never replaced or deleted by them.
    wxImage* grey_bg;
    wxImage* dark_bg;
    wxImage* media_bg;
    wxImage* slider_but;
    wxImage* doc_new;
    wxImage* doc_new_active;
    wxImage* doc_save;
    wxImage* doc_save_active;
    wxImage* doc_save_as;
    wxImage* doc_save_as_active;
    wxImage* media_load;
    wxImage* media_load_active;
    wxImage* doc_load;
    wxImage* doc_load_active;
    wxImage* copy_normal;
    wxImage* copy_active;
    wxImage* cut_normal;
    wxImage* cut_active;
    wxImage* paste_normal;
    wxImage* paste_active;
    wxImage* undo;
    wxImage* undo_active;
    wxImage* redo;
    wxImage* redo_active;
    wxImage* sync;
    wxImage* sync_active;
    wxImage* setting;
    wxImage* setting_active;
    wxImage* fullscreen;
    wxImage* fullscreen_active;
    wxImage* video_show;
    wxImage* show_video_active;
    wxImage* seperator;
    wxImage* spinbuttons;
    wxImage* comboBut_normal;
    wxImage* hideBar_right2;
    wxImage* hideBar_up2;
    wxImage* hideBar_down2;
    wxImage* rew;
    wxImage* forw;
    wxImage* play;
    wxImage* pause;
    wxImage* next_arrow;
    wxImage* prev_arrow;
    wxImage* plus;
    wxImage* minus;
    wxImage* hidePanelUp;
    wxImage* hidePanelDown;
    wxImage* hidePanelUp_active;
    wxImage* hidePanelDown_active;
    wxImage* hidingPanelBar;
    wxImage* arrow2_up;
    wxImage* arrow2_down;
    wxImage* arrow2_up_right;
    wxImage* arrow2_down_left;
    wxImage* edit_01;
    wxImage* edit_02;
    wxImage* media_logo1;
    wxImage* play_logo;
    wxImage* pause_logo;
    wxImage* ControlBarExpand;
    wxImage* ControlBarReduce;
    wxImage* zoom_in;
    wxImage* zoom_out;
    wxImage* zoom_in_active;
    wxImage* zoom_out_active;
    wxImage* zoom_in_grey;
    wxImage* zoom_out_grey;
    wxImage* zoom_in_grey_active;
    wxImage* zoom_out_grey_active;
    wxImage* sub_normal;
    wxImage* sub_active;
    wxImage* sup_normal;
    wxImage* sup_active;
    wxImage* bold_normal;
    wxImage* bold_active;
    wxImage* italic_normal;
    wxImage* italic_active;
    wxImage* underline_normal;
    wxImage* underline_active;
    wxImage* button_normal;
    wxImage* button_active;
    wxImage* close_but;
    wxImage* close_but_selected;
    wxImage* but_grey;
    wxImage* but_orange;
    wxImage* dialog_logo;
    wxImage* lang_but_de;
    wxImage* lang_but_en;
    wxImage* lang_but_fr;
    wxImage* lang_but_es;

private:
    static wxImage* make(const char* const* xpm);
};

// The one store, made at start-up before any window and deleted at exit.
extern ImageDB* images;

// At start-up the pictures are decoded on a thread of their own while the
// settings are read and the toolkit makes its first window.
void startImageStore();
// Makes them the store once decoded; each window that may be the first to
// show them calls it before it does. Without a start it leaves the store as
// it is.
void awaitImageStore();
