// The update dialog: question, download progress and the start-up step.
