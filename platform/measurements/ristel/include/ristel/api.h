// Visibility of the RF analysis measurement objects: their interfaces and simulated classes are
// exported by libRistel so that every deliverable sees one definition of each type.
#pragma once

#define RISTEL_API __attribute__((visibility("default")))
