// Varnok: the deliverable is filled in by the issues that build it.
