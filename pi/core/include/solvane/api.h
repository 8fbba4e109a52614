// Visibility of Solvane's API.
#pragma once

#define SOLVANE_API __attribute__((visibility("default")))
