/* Another program to drag files from, as a file manager would: a small GTK
 * window at (x, y) whose whole face is a drag source offering the files as
 * "text/uri-list" to be copied or (with Shift held) moved. It appends "asked"
 * to the report file when the drop target asks for the data, and "ended"
 * when a drag is over ("failed" before it when the drop failed). Told that
 * the drop moved the files (asked to delete them, or the files taken in a
 * drop that ended as a move), it deletes them as a file manager does, and
 * notes "deleted".
 *
 *   drag-source REPORT X Y FILE...
 */
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>

static const char* report_path;
static gchar** uris;
static gboolean given, failed;  /* in the drag under way */

static void note(const char* what)
{
    FILE* report = fopen(report_path, "a");
    if (report) {
        fprintf(report, "%s\n", what);
        fclose(report);
    }
}

static void on_data_get(GtkWidget* widget, GdkDragContext* context, GtkSelectionData* data,
                        guint info, guint time, gpointer user)
{
    (void)widget, (void)context, (void)info, (void)time, (void)user;
    gtk_selection_data_set_uris(data, uris);
    given = TRUE;
    note("asked");
}

static void delete_files(void)
{
    for (gchar** uri = uris; *uri; ++uri) {
        gchar* path = g_filename_from_uri(*uri, NULL, NULL);
        if (path && remove(path) == 0)
            note("deleted");
        g_free(path);
    }
}

static void on_data_delete(GtkWidget* widget, GdkDragContext* context, gpointer user)
{
    (void)widget, (void)context, (void)user;
    delete_files();
}


static gboolean on_drag_failed(GtkWidget* widget, GdkDragContext* context, GtkDragResult result, gpointer user)
{
    (void)widget, (void)context, (void)result, (void)user;
    failed = TRUE;
    note("failed");
    return FALSE;
}

static void on_drag_end(GtkWidget* widget, GdkDragContext* context, gpointer user)
{
    (void)widget, (void)user;
    if (given && !failed && gdk_drag_context_get_selected_action(context) == GDK_ACTION_MOVE)
        delete_files();
    failed = given = FALSE;
    note("ended");
}

int main(int argc, char** argv)
{
    if (argc < 5) {
        fprintf(stderr, "usage: %s REPORT X Y FILE...\n", argv[0]);
        return 2;
    }
    gtk_init(&argc, &argv);
    report_path = argv[1];
    uris = g_new0(gchar*, argc - 3);
    for (int i = 4; i < argc; ++i)
        uris[i - 4] = g_filename_to_uri(argv[i], NULL, NULL);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "drag-source");
    gtk_window_set_default_size(GTK_WINDOW(window), 120, 80);
    gtk_window_move(GTK_WINDOW(window), atoi(argv[2]), atoi(argv[3]));
    GtkWidget* face = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(window), face);
    gtk_drag_source_set(face, GDK_BUTTON1_MASK, NULL, 0, GDK_ACTION_COPY | GDK_ACTION_MOVE);
    gtk_drag_source_add_uri_targets(face);
    g_signal_connect(face, "drag-data-get", G_CALLBACK(on_data_get), NULL);
    g_signal_connect(face, "drag-data-delete", G_CALLBACK(on_data_delete), NULL);
    g_signal_connect(face, "drag-failed", G_CALLBACK(on_drag_failed), NULL);
    g_signal_connect(face, "drag-end", G_CALLBACK(on_drag_end), NULL);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_widget_show_all(window);
    note("shown");
    gtk_main();
    return 0;
}
