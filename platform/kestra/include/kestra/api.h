// Visibility of the object model: its interfaces and classes are exported by libKestraShared so
// that every deliverable sees one definition of each type (one vtable, one typeinfo).
#pragma once

#define KESTRA_API __attribute__((visibility("default")))
