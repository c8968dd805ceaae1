// SPDX-License-Identifier: MIT
// Random clicks and keys on the real window and its information dialog, as
// the window system delivers them. After every event the window must still
// show what it showed at the start, hold only sums in its result fields and
// keep the focus inside its tab cycle.
//
// MONKEY_SEEDS (e.g. "1,2,3") and MONKEY_EVENTS (per seed) replace the
// defaults; a failure names its seed and the events that led there.

#include "FormFixture.h"
#include "widgets/QtControls.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <cstdio>
#include <deque>
#include <random>

namespace {

// Monkey looks up its widgets in this same order, so that an index into one list fits the other;
// focusName() depends on it.
const QStringList cycleOrder = {
    "MemFor1",         "MemFor2",           "BitBtnFor",        "EdtFor",    "MemRepeat1",  "MemRepeat2",
    "BitBtnRepeat",    "EdtRepeat",         "MemWhile1",        "MemWhile2", "BitBtnWhile", "EdtWhile",
    "BitBtnAbbrechen", "BitBtnInformation", "BitBtnSchliessen",
};

// One key press to draw from, with the name it gets in the event log.
struct Key
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Alt+S is left out: closing is the final step of every run.
const Key keys[] = {
    {"Tab", Qt::Key_Tab, Qt::NoModifier},
    {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
    {"Esc", Qt::Key_Escape, Qt::NoModifier},
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"Enter", Qt::Key_Enter, Qt::KeypadModifier},
    {"Space", Qt::Key_Space, Qt::NoModifier},
    {"Left", Qt::Key_Left, Qt::NoModifier},
    {"Right", Qt::Key_Right, Qt::NoModifier},
    {"Up", Qt::Key_Up, Qt::NoModifier},
    {"Down", Qt::Key_Down, Qt::NoModifier},
    {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier},
    {"Home", Qt::Key_Home, Qt::NoModifier},
    {"End", Qt::Key_End, Qt::NoModifier},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
    {"Delete", Qt::Key_Delete, Qt::NoModifier},
    {"Ctrl+A", Qt::Key_A, Qt::ControlModifier},
    {"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
    {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
    {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier},
    {"Alt+A", Qt::Key_A, Qt::AltModifier},
    {"Alt+I", Qt::Key_I, Qt::AltModifier},
};
// Taken from the table, so a new key is drawn as often as the rest. Changing the table also
// changes which events a given seed produces.
constexpr int keyCount = int(std::size(keys));

// Falls back when the variable is unset, is not a number, or is zero or negative.
int envInt(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// Commas and blanks both separate, in any mix: "1, x 3" gives 1 and 3 with a warning for x. If no
// usable number remains, the seeds are 1, 2 and 3.
QList<quint32> envSeeds()
{
    QList<quint32> seeds;
    const QString text = qEnvironmentVariable("MONKEY_SEEDS");
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
        bool ok = false;
        const quint32 seed = part.toUInt(&ok);
        if (ok)
            seeds << seed;
        else
            qWarning("MONKEY_SEEDS: ignoring %s", qPrintable(part));
    }
    return seeds.isEmpty() ? QList<quint32>{1, 2, 3} : seeds;
}

// What a control shows, whichever widget shows it.
QString shownText(QWidget* w)
{
    // Reads the Qt widget rather than the control layer, so checkContents() can notice when the
    // two drift apart. A kind of widget not handled here gives an empty string.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return memo->toPlainText();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(w))
        return group->title();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    return {};
}

// Plays one seeded run against a form that is already shown. run() sends an event to the main
// window and then checks the form. If the event opens the dialog, control stays inside that event
// until driveDialog(), called by a timer from the dialog's own loop, has played with the dialog
// and dismissed it. Faults found in there reach run() through m_fault. The form is held by
// reference and must outlive the object.
class Monkey
{
public:
    // The window has to be shown before this is called: windowHandle() is null until the native
    // window exists. The texts recorded here are the standard for every later check.
    Monkey(TForm1& form, quint32 seed, int events)
        : m_form(form)
        , m_seed(seed)
        , m_budget(events)
        , m_random(seed)
        , m_window(vcl::widget(&form)->windowHandle())
        , m_close(vcl::widget(form.BitBtnSchliessen))
    {
        for (const QString& name : cycleOrder)
            m_cycle << vcl::widget(static_cast<TControl*>(form.FindComponent(name.toStdString())));
        // Line edits are left out of the recorded texts because they hold the results, which may
        // change; checkContents() judges those by their value.
        for (TComponent* c : form.Components()) {
            auto* control = dynamic_cast<TControl*>(c);
            if (!control || qobject_cast<QLineEdit*>(vcl::widget(control)))
                continue;
            m_texts.push_back(
                {QString::fromStdString(control->Name()), control, control->Text(), shownText(vcl::widget(control))});
        }
        m_title = vcl::widget(&form)->windowTitle();
    }

    // Sends the events; an empty result means every check held.
    QString run()
    {
        // With an interval of 0 the timer fires whenever an event loop is running, the dialog's
        // nested one included. While no dialog is open, driveDialog() returns at once.
        QTimer watcher;
        // exec() of the dialog nests an event loop: the dialog is driven from
        // inside it.
        QObject::connect(&watcher, &QTimer::timeout, [this] { driveDialog(); });
        watcher.start(0);
        // Checked once before the first event, so a window that starts out wrong is reported after
        // event 0 and not blamed on a click.
        QString fault = check(false);
        // The count is m_done and not a loop counter, because events sent while the dialog is open
        // are logged too. Dismissing the dialog is not held to the budget, so the total can end
        // one above it.
        while (fault.isEmpty() && m_done < m_budget) {
            m_dialogSeen = false;
            mainWindowEvent();
            QCoreApplication::processEvents();
            // A fault found inside the dialog comes first: the checks below would describe its
            // consequences instead.
            if (!m_fault.isEmpty()) {
                fault = m_fault;
                break;
            }
            // Has to precede check(false), which demands that the main window be active.
            if (m_dialogSeen)
                reactivate();
            fault = check(false);
            // Only counted, not judged: the total in the summary shows whether the random events
            // reached the buttons at all.
            if (const QStringList now = results(); now != m_lastResults) {
                ++m_resultChanges;
                m_lastResults = now;
            }
        }
        watcher.stop();
        return fault.isEmpty() ? QString() : report(fault);
    }

    int done() const { return m_done; }
    int dialogs() const { return m_dialogs; }
    int resultChanges() const { return m_resultChanges; }

private:
    // A control's text at the start, once as the control layer stores it (caption) and once as its
    // widget shows it (shown).
    struct Text
    {
        QString name;
        TControl* control;
        String caption;
        QString shown;
    };

    // Gives 0 to n - 1, so n must be at least 1. All draws come from one generator, which makes
    // the order of calls part of what a seed means: an additional draw anywhere shifts everything
    // after it. The standard leaves the distribution's algorithm open, so another standard library
    // may turn the same seed into other events.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    // Called before the event is sent, so the logged focus is the one the event met. Only the last
    // 60 entries are kept, but the numbering goes on.
    void log(const QString& what)
    {
        ++m_done;
        m_log.push_back(QStringLiteral("%1 %2").arg(m_done).arg(what));
        if (m_log.size() > 60)
            m_log.pop_front();
    }

    QString focusName() const
    {
        // Gives the control's name inside the tab cycle, the Qt class name outside it, and "-"
        // when nothing has the focus.
        QWidget* f = QApplication::focusWidget();
        const int i = int(m_cycle.indexOf(f));
        return i >= 0 ? cycleOrder[i] : f ? QString::fromLatin1(f->metaObject()->className()) : QStringLiteral("-");
    }

    bool closesWindow(const Key& k) const
    {
        // These three keys press a focused button, so on the close button they would end the run
        // early.
        const bool pressesFocused = k.key == Qt::Key_Space || k.key == Qt::Key_Return || k.key == Qt::Key_Enter;
        return pressesFocused && QApplication::focusWidget() == m_close;
    }

    QPoint pointOutsideClose()
    {
        // The button's area is mapped to window coordinates, the ones the click uses. Points are
        // drawn until one misses it.
        const QRect closeArea(m_close->mapTo(vcl::widget(&m_form), QPoint(0, 0)), m_close->size());
        QPoint at;
        do
            at = QPoint(pick(vcl::widget(&m_form)->width()), pick(vcl::widget(&m_form)->height()));
        while (closeArea.contains(at));
        return at;
    }

    void mainWindowEvent()
    {
        // One event in three is a click. Of the remaining two thirds, sendRandomKey() types a
        // letter or digit one time in five, so of 15 events about 5 are clicks, 2 are characters
        // and 8 are keys from the table.
        if (pick(3) == 0) {
            // A click anywhere but on the close button.
            const QPoint at = pointOutsideClose();
            log(QStringLiteral("click %1,%2 (focus %3)").arg(at.x()).arg(at.y()).arg(focusName()));
            QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, at);
            return;
        }
        sendRandomKey(m_window, QString(), true);
    }

    void sendRandomKey(QWindow* window, const QString& prefix, bool mayNotClose)
    {
        // One draw in five types a letter or digit.
        if (pick(5) == 0) {
            // 26 letters and 10 digits make 36, so the index runs from 0 to 35 and never reaches
            // the terminating zero.
            const char c = "abcdefghijklmnopqrstuvwxyz0123456789"[pick(36)];
            log(QStringLiteral("%1key '%2' (focus %3)").arg(prefix, QString(QLatin1Char(c)), focusName()));
            QTest::keyClick(window, c);
            return;
        }
        // A key that would close the window is drawn again, not skipped, so each call sends
        // exactly one event. The loop ends because most of the table, Tab for example, does not
        // press buttons.
        const Key* k = &keys[pick(keyCount)];
        while (mayNotClose && closesWindow(*k))
            k = &keys[pick(keyCount)];
        log(QStringLiteral("%1key %2 (focus %3)").arg(prefix, QLatin1String(k->name), focusName()));
        QTest::keyClick(window, k->key, k->modifiers);
    }

    void driveDialog()
    {
        // The timer keeps firing during the processEvents() calls below and enters this method
        // again. Finding the dialog it is already driving, the inner call returns at once.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == m_dialog)
            return;
        // The second dialog is rejected straight away, so that its event loop ends and the outer
        // call can go on to report the fault.
        if (m_dialog) {
            // Only a click that modality let through opens a second one.
            m_fault = QStringLiteral("a second dialog opened over the first");
            dialog->reject();
            return;
        }
        m_dialog = dialog;
        m_dialogSeen = true;
        ++m_dialogs;
        // Whatever the results were when the dialog opened, they must stay so while it is up. The
        // loop after this sends 0 to 7 events and stops early on a fault, on a spent budget or
        // when one of the events closes the dialog.
        const QStringList before = results();
        QWindow* handle = dialog->windowHandle();
        // A few random events, then one of the ways out.
        for (int n = pick(8); n > 0 && m_done < m_budget && dialog->isVisible() && m_fault.isEmpty(); --n) {
            // Four equally likely events: a click or a key in the dialog, and a click or a key
            // sent to the main window behind it, which must have no effect. The blocked ones still
            // avoid the close button.
            switch (pick(4)) {
            case 0: {
                const QPoint at(pick(dialog->width()), pick(dialog->height()));
                log(QStringLiteral("dialog click %1,%2").arg(at.x()).arg(at.y()));
                QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, at);
                break;
            }
            case 1: {
                // Modality: nothing reaches the main window.
                const QPoint at = pointOutsideClose();
                log(QStringLiteral("blocked click %1,%2").arg(at.x()).arg(at.y()));
                QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, at);
                break;
            }
            case 2: sendRandomKey(handle, QStringLiteral("dialog "), false); break;
            default: sendRandomKey(m_window, QStringLiteral("blocked "), true); break;
            }
            QCoreApplication::processEvents();
            // The event just sent may have closed the dialog. The comparison with the earlier
            // results therefore applies only while it is visible; afterwards the contents alone
            // are checked.
            if (dialog->isVisible() && results() != before)
                m_fault = QStringLiteral("a result changed while the dialog was open: %1").arg(results().join('|'));
            else if (m_fault.isEmpty())
                // Once the dialog is gone, the main window is activated anew
                // before its focus is checked.
                m_fault = dialog->isVisible() ? check(true) : checkContents();
        }
        if (dialog->isVisible()) {
            // Needed for the click on OK below: the centre of the button is mapped to the dialog,
            // since the click is sent to the dialog's window.
            QPushButton* ok = dialog->findChild<QPushButton*>();
            switch (pick(4)) {
            case 0:
                log(QStringLiteral("dismiss: Enter"));
                QTest::keyClick(handle, Qt::Key_Return);
                break;
            case 1:
                log(QStringLiteral("dismiss: Esc"));
                QTest::keyClick(handle, Qt::Key_Escape);
                break;
            case 2:
                log(QStringLiteral("dismiss: click OK"));
                QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, ok->mapTo(dialog, ok->rect().center()));
                break;
            default:
                log(QStringLiteral("dismiss: close box"));
                handle->close();
                break;
            }
            // Each way out must have hidden the dialog by now. If not, it is rejected so that its
            // loop ends and the run can report. A fault found earlier is kept, as it lies closer
            // to the cause.
            if (dialog->isVisible()) {
                if (m_fault.isEmpty())
                    m_fault = QStringLiteral("the dialog stayed open");
                dialog->reject();
            }
        }
        // Cleared last, so that the next dialog is taken for a new one and not for a second over
        // the first.
        m_dialog = nullptr;
    }

    void reactivate()
    {
        // Offscreen has no window manager to hand the activation back.
        vcl::widget(&m_form)->activateWindow();
        if (!QTest::qWaitForWindowActive(vcl::widget(&m_form)))
            m_fault = QStringLiteral("the main window did not become active again");
    }

    QStringList results() const
    {
        QStringList r;
        // Joins the widget's text and the control's when they differ: a field that shows 55 while
        // its control is empty gives "55/", which checkContents() rejects because it is neither
        // empty nor "55".
        for (TEdit* e : {m_form.EdtFor, m_form.EdtRepeat, m_form.EdtWhile}) {
            const QString shown = static_cast<QLineEdit*>(vcl::widget(e))->text();
            r << (shown == QString::fromStdString(e->Text()) ? shown : shown + "/" + QString::fromStdString(e->Text()));
        }
        return r;
    }

    // Returns the first fault found, or an empty string. Contents are checked in either case. With
    // the dialog open the focus must merely be outside the main window; without it, the main
    // window must be active and the focus on a control of the tab cycle, so having no focus at all
    // is a fault too.
    QString check(bool dialogOpen) const
    {
        if (QString fault = checkContents(); !fault.isEmpty())
            return fault;
        if (dialogOpen) {
            if (QWidget* f = QApplication::focusWidget(); f && f->window() == vcl::widget(&m_form))
                return QStringLiteral("the main window has the focus (%1) while the dialog is open").arg(focusName());
            return {};
        }
        if (QApplication::activeModalWidget())
            return QStringLiteral("a modal window is still open");
        if (!vcl::widget(&m_form)->isActiveWindow())
            return QStringLiteral("the main window is not active");
        if (!m_cycle.contains(QApplication::focusWidget()))
            return QStringLiteral("the focus is on %1, outside the tab cycle").arg(focusName());
        return {};
    }

    QString checkContents() const
    {
        if (!m_form.Visible())
            return QStringLiteral("the window closed");
        // A field may be empty or hold 55, the sum of 1 to 10; any other text is a fault.
        for (const QString& r : results())
            if (!r.isEmpty() && r != QLatin1String("55"))
                return QStringLiteral("a result field holds '%1'").arg(r);
        for (const Text& t : m_texts) {
            if (t.control->Text() != t.caption)
                return QStringLiteral("%1's caption changed to '%2'")
                    .arg(t.name, QString::fromStdString(t.control->Text()));
            if (shownText(vcl::widget(t.control)) != t.shown)
                return QStringLiteral("%1 shows '%2'").arg(t.name, shownText(vcl::widget(t.control)));
        }
        if (vcl::widget(&m_form)->windowTitle() != m_title)
            return QStringLiteral("the title changed");
        return {};
    }

    QString report(const QString& fault) const
    {
        // The first line must stand on its own, as monkey() passes only that one to QtTest.
        QString text = QStringLiteral("seed %1, after event %2 of %3: %4\nlast events:\n")
                           .arg(m_seed)
                           .arg(m_done)
                           .arg(m_budget)
                           .arg(fault);
        for (const QString& e : m_log)
            text += QStringLiteral("  ") + e + QLatin1Char('\n');
        // The replay ends at the event that failed: a fault after event 417 with seed 2 gives
        // MONKEY_SEEDS=2 MONKEY_EVENTS=417.
        text += QStringLiteral("again: MONKEY_SEEDS=%1 MONKEY_EVENTS=%2").arg(m_seed).arg(m_done);
        return text;
    }

    TForm1& m_form;
    quint32 m_seed;
    int m_budget;
    std::mt19937 m_random;
    QWindow* m_window;
    QWidget* m_close;
    QList<QWidget*> m_cycle;
    std::vector<Text> m_texts;
    QString m_title;
    std::deque<QString> m_log;
    int m_done = 0;
    int m_dialogs = 0;
    int m_resultChanges = 0;
    // Matches the empty fields of a new form, so the first check does not count as a change.
    QStringList m_lastResults = {"", "", ""};
    QDialog* m_dialog = nullptr; // the one being driven
    // Cleared before each event to the main window and set by driveDialog(); it tells run() that
    // the activation has to be fetched back.
    bool m_dialogSeen = false;
    // Set from the timer callback, which has no return value that run() could see.
    QString m_fault;
};

} // namespace

class tst_Monkey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void monkey_data();
    void monkey();
};

void tst_Monkey::monkey_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("events");
    const int events = envInt("MONKEY_EVENTS", 1500);
    // One row for each seed, so a failing seed does not keep the others from running.
    for (quint32 seed : envSeeds())
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << events;
}

void tst_Monkey::monkey()
{
    QFETCH(quint32, seed);
    QFETCH(int, events);
    auto form = showMainWindow();
    QVERIFY(vcl::widget(form)->isActiveWindow());
    CloseCounter counter;
    // Installed before the first event, so that a close during the run is counted even if the
    // window were shown again later.
    vcl::widget(form)->installEventFilter(&counter);

    QElapsedTimer clock;
    clock.start();
    Monkey monkey(*form, seed, events);
    const QString fault = monkey.run();
    // QtTest cuts long messages short: the events go to stderr whole.
    if (!fault.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(fault));
    QVERIFY2(fault.isEmpty(), qPrintable(fault.section(QLatin1Char('\n'), 0, 0)));
    QCOMPARE(counter.closes, 0);
    // At least 1, as the rate below divides by it.
    const qint64 ms = std::max<qint64>(1, clock.elapsed());
    qInfo("seed %u: %d events in %.1f s (%.0f/s), %d dialogs, %d changes of the results", seed, monkey.done(),
          double(ms) / 1000.0, monkey.done() * 1000.0 / double(ms), monkey.dialogs(), monkey.resultChanges());

    // The final step: Alt+S closes the window, once.
    QTest::keyClick(vcl::widget(form)->windowHandle(), Qt::Key_S, Qt::AltModifier);
    QCoreApplication::processEvents();
    QVERIFY(!form->Visible());
    // The window is already closed at this point. Closing it again must not bring another close
    // event, so the count stays at 1.
    form->Close();
    QCoreApplication::processEvents();
    QCOMPARE(counter.closes, 1);
}

QTEST_MAIN(tst_Monkey)
#include "tst_monkey.moc"
