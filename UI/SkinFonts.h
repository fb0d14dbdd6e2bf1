#pragma once

// The style sheets name Windows fonts ("Microsoft YaHei", Arial, and the curve view
// "宋体"). Where those are missing, Qt takes the first installed font of the lists
// registered here (WenQuanYi Micro Hei for the Chinese faces on Linux). Call once,
// before the first window is built; harmless where the Windows fonts exist.
void installSkinFontSubstitutes();
