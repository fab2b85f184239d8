// The help viewer's window: the help file in a QTextBrowser, with Back, Forward, Home (the
// contents) and a find bar, and a status line that says when a topic is not in the file.
#pragma once

#include <QMainWindow>
#include <QUrl>

class QAction;
class QKeyEvent;
class QLabel;
class QTextBrowser;

namespace sq::help {

class FindBar;

class HelpWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows file, scrolled to topic when the file has it; topic 0 shows it from the top. The
    // caller has checked that the file can be read.
    void open(const QString& file, int topic);
    void goHome();
    // A later help request handed over to this viewer: file at topic, the window brought up.
    void showRequest(const QString& file, int topic);

    QTextBrowser* browser() const { return browser_; }
    FindBar* findBar() const { return findBar_; }
    QAction* backAction() const { return back_; }
    QAction* forwardAction() const { return forward_; }
    QAction* homeAction() const { return home_; }
    QString statusText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QUrl at(const QString& fragment) const;
    void keepLastTopicScrollable();
    void say(const QString& text);
    QAction* addNavigation(const QString& text, const QString& icon, const QKeySequence& key);

    QTextBrowser* browser_;
    FindBar* findBar_;
    QLabel* status_;
    QAction* back_;
    QAction* forward_;
    QAction* home_;
    QUrl file_;
};

} // namespace sq::help
