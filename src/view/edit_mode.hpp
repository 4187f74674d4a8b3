// The four editing modes of the chart view, which the editor's "Ins", "Edit", "Mov"
// and "Del" buttons select. The numbers are those the modes have always had.
#pragma once

enum class edit_mode {
  insert = 1, // create states, transitions and bend points
  edit = 2,   // open the state and transition dialogs
  move = 3,   // move states, bend points and labels
  remove = 4, // delete states and transitions
};
