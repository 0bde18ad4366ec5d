// POSITION: the opaque place of an element in a CList or CMap walk.
#pragma once

struct __POSITION;
using POSITION = __POSITION*;
