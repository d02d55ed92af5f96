#pragma once
#include "menus/open.h"
#include "output/menu.h"
