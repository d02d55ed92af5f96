#pragma once
#include "core/program.h"
