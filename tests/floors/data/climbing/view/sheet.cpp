// Above the GUI line the toolkit is allowed; the editor above is not.
#include <FL/Fl_Widget.H>

#include "editor/editor.hpp"
#include "model/fine.hpp"
