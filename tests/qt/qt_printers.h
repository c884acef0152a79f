/*
 * PrintTo overloads in the global namespace, where Qt's own types live, so argument-dependent
 * lookup finds them from GoogleTest.
 */
#pragma once

// How GoogleTest shows Qt values in failure messages.

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{';
    // The separator goes before every element but the first, so an empty list prints as {}.
    for (qsizetype i = 0; i < texts.size(); ++i)
        *out << (i == 0 ? "\"" : ", \"") << texts[i].toStdString() << '"';
    *out << '}';
}

inline void PrintTo(const QPoint& point, std::ostream* out) {
    *out << '(' << point.x() << ", " << point.y() << ')';
}

inline void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << " x " << size.height(); }
