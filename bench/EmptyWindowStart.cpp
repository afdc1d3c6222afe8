// The least a Qt Widgets program does before its first frame: a main window with a File menu
// and one label, ended at its first paint, whose wall-clock time it prints. scripts/startup-time.sh
// times it beside the editor to show what the toolkit's own start costs on this machine.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {
class TFirstPaintLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (m_painted)
            return;
        m_painted = true;
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("First frame at %lld ns since the epoch\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QApplication::quit);
    }

private:
    bool m_painted = false;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.setCentralWidget(new TFirstPaintLabel(QStringLiteral("First frame")));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
