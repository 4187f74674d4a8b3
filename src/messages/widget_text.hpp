// Putting a String into the toolkit's text widgets: the dialogs fill their
// fields and lists through these, and refuse duplicate lines with the last one.
#pragma once

#include "util/strings.hpp"

class Fl_Widget;
class Fl_Browser;

// Sets the text of an input field (an Fl_Input_ or one of its kinds).
void fl_set_Sinput(Fl_Widget* input, const String& text);
// Appends a last line to a browser list, with no user data.
void fl_add_browser_Sline(Fl_Widget* browser, const String& line);
// Appends the line only when no line of the browser equals it byte for byte;
// 1 when appended, 0 when an equal line was already there.
int fl_add_browser_Sline_if_new(Fl_Browser* browser, const String& line);
