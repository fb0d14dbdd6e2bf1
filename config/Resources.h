#pragma once

// Registers the compiled-in resources (":/res/..."). Safe to call more than once.
void initV9Resources();
