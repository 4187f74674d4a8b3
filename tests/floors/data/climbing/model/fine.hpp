// Its own floor and the one below: allowed.
#pragma once
#include "util/strings.hpp"
