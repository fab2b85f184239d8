// The help viewer's find bar: a line under the text, opened by Ctrl+F. Typing searches as you
// go, Enter finds the next match, Shift+Enter the previous one, Esc closes the bar.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QTextEdit;

namespace sq::help {

class FindBar : public QWidget {
    Q_OBJECT

public:
    explicit FindBar(QTextEdit* target, QWidget* parent = nullptr);

    void open();
    void closeBar();
    bool findNext();
    bool findPrevious();

    // True after a search that found nothing; the bar then shows it in red.
    bool notFound() const { return notFound_; }
    QLineEdit* edit() const { return edit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTextEdited(const QString& text);
    bool find(bool backward);
    void setNotFound(bool notFound);

    QTextEdit* target_;
    QLineEdit* edit_;
    QLabel* message_;
    bool notFound_ = false;
};

} // namespace sq::help
