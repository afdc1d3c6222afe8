/*
 * Rebuilds all mark rows whenever the number of impulses is set; zero or a negative number leaves
 * no rows.
 */
#include "net/ImpulseAssigner.h"

void TImpulseAssigner::SetImpulses(qint32 value)
{
    m_impulses = value;
    m_impulseActions.clear();
    const qint32 n = value;
    for (qint32 k = 1; k <= n; ++k) {
        QString row;
        row.reserve(n);
        if (k == 1) {
            row = QString(n - 1, u'0') + u'1';
        } else if (k == n) {
            row = QString(n, u'1');
        } else {
            // Extended precision, so the marks fall where the running sum says exactly.
            long double s = 0;
            const long double step = static_cast<long double>(k) / n;
            for (qint32 i = 0; i < n; ++i) {
                s += step;
                // A mark falls only when the sum passes 1, not when it reaches it: n = 4, k = 2
                // sums to 0.5, 1, 1.5, 1 and gives "0010".
                if (s > 1) {
                    row += u'1';
                    s -= 1;
                } else {
                    row += u'0';
                }
            }
        }
        m_impulseActions.append(row);
    }
}
