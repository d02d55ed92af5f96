#pragma once
#include "menus/open.h"
