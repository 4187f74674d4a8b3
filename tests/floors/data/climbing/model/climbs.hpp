// A core header that reaches for the toolkit and for the view.
#pragma once
#include <FL/Fl.H>
#include <vector>

#include "model/fine.hpp"
#include "view/visusynccharts.hpp"
