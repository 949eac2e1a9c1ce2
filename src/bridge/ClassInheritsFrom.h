#pragma once

struct QMetaObject;

// True when class a is class b or descends from it; false when either is null.
bool ClassInheritsFrom(const QMetaObject *a, const QMetaObject *b);
