#pragma once
#include "ui/box.h"
