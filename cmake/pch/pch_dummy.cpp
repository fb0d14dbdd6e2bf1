// Carries the shared precompiled header the tests reuse.
