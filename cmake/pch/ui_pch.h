// Precompiled for the widgets and their tests.
#include "link_pch.h"
#include <QtGui/QtGui>
#include <QtWidgets/QtWidgets>
