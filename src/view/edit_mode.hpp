// The modes of the chart view, which the editor's "Ins", "Edit", "Mov", "Del" and
// "Sim" buttons select. The numbers of the first four are those they always had.
#pragma once

enum class edit_mode {
  insert = 1,   // create states, transitions and bend points
  edit = 2,     // open the state and transition dialogs
  move = 3,     // move states, bend points and labels
  remove = 4,   // delete states and transitions
  simulate = 5, // run the chart: the sheet shows it react and never changes
};
