#pragma once

// What nearly every suite includes, compiled once for the core suites and once for those of the
// windows (tests/CMakeLists.txt); each source still includes what it uses itself.
#include <QtTest>
#ifdef QT_WIDGETS_LIB
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#endif
