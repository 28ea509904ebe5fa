/*
 * Lets a person program a list of badges in a window of its own: a search box filters the table, a
 * port box picks the port, the selected row's badge is previewed below the table, and buttons
 * program the next row, the selected row again, export the record or take pasted names as a list.
 * openList and openPasted both end in take, which checks the template against the list, loads any
 * kept record and hands a new roster to the controller. From then the controller's signals drive
 * the table, the result line, the progress bar and refreshState. The table shows the model through
 * a filter, so selectedRow and selectRow map between shown rows and roster rows.
 */
#include "roster/roster_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "common/port_names.h"
#include "common/safe_save.h"
#include "common/whole_file.h"
#include "encoder/run_letters_file.h"
#include "preview/preview_window.h"
#include "preview/project_preview.h"
#include "roster/roster.h"
#include "roster/roster_controller.h"
#include "roster/roster_table_model.h"
#include "shared/window_text.h"

namespace {

// The most serial ports a person can name, as the command line takes them.
constexpr int kPortChoices = 20;

QString fromPath(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

}  // namespace

RosterWindow::RosterWindow(std::filesystem::path programFolder,
                           varnel::BadgeProject templateProject, varnel::Language edition,
                           varnel::UserPrompt& prompt, int portChoice, QWidget* parent)
    : QWidget(parent, Qt::Window),
      programFolder_(std::move(programFolder)),
      template_(std::move(templateProject)),
      edition_(edition),
      letters_(varnel::readRunLetters(programFolder_)),
      prompt_(prompt),
      builder_(std::make_unique<varnel::PreviewBuilder>(programFolder_)),
      controller_(new RosterController(programFolder_, prompt_, this)) {
    setObjectName(QStringLiteral("FormRoster"));
    // Closing destroys the window; the destructor and closeEvent both finish the controller's
    // transfer.
    setAttribute(Qt::WA_DeleteOnClose);
    model_ = new RosterTableModel(*controller_, this);
    filter_ = new QSortFilterProxyModel(this);
    filter_->setSourceModel(model_);
    // Column -1 makes the search match text in any column, the row number and state included.
    filter_->setFilterKeyColumn(-1);
    filter_->setFilterCaseSensitivity(Qt::CaseInsensitive);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    searchLabel_ = new QLabel(this);
    search_ = new QLineEdit(this);
    search_->setClearButtonEnabled(true);
    searchLabel_->setBuddy(search_);
    portLabel_ = new QLabel(this);
    port_ = new QComboBox(this);
    // Item 0 is the automatic scan and item n is port n, so the box's index is the controller's
    // port choice. A choice outside 0 to 20 is clamped, so 25 shows port 20, and the controller is
    // told the clamped value.
    port_->addItem(QString::fromStdString(varnel::portBoxItem(0)));
    for (int n = 1; n <= kPortChoices; ++n) {
        port_->addItem(QString::fromStdString(varnel::portCaption(n)));
    }
    port_->setCurrentIndex(std::clamp(portChoice, 0, kPortChoices));
    controller_->choosePort(port_->currentIndex());
    portLabel_->setBuddy(port_);
    paste_ = new QPushButton(this);
    top->addWidget(searchLabel_);
    top->addWidget(search_, 1);
    top->addSpacing(12);
    top->addWidget(portLabel_);
    top->addWidget(port_);
    top->addWidget(paste_);
    layout->addLayout(top);

    notes_ = new QLabel(this);
    notes_->setWordWrap(true);
    layout->addWidget(notes_);

    auto* split = new QSplitter(Qt::Vertical, this);
    table_ = new QTableView(split);
    table_->setModel(filter_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    table_->verticalHeader()->hide();
    // Rows of one height: the view never measures ten thousand of them.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setWordWrap(false);
    preview_ = new PreviewWindow(programFolder_, split, PreviewWindow::Placement::Embedded);
    split->addWidget(table_);
    split->addWidget(preview_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setSizes({360, 300});
    layout->addWidget(split, 1);

    auto* bottom = new QHBoxLayout();
    next_ = new QPushButton(this);
    next_->setDefault(true);
    again_ = new QPushButton(this);
    export_ = new QPushButton(this);
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(false);
    bottom->addWidget(next_);
    bottom->addWidget(again_);
    bottom->addWidget(export_);
    bottom->addWidget(progress_, 1);
    layout->addLayout(bottom);
    count_ = new QLabel(this);
    QFont big = count_->font();
    big.setBold(true);
    count_->setFont(big);
    result_ = new QLabel(this);
    result_->setWordWrap(true);
    result_->setFont(big);
    layout->addWidget(count_);
    layout->addWidget(result_);

    connect(search_, &QLineEdit::textChanged, filter_,
            &QSortFilterProxyModel::setFilterFixedString);
    // activated fires only on a person's choice, not when the index is set in code.
    connect(port_, qOverload<int>(&QComboBox::activated), controller_,
            [this](int index) { controller_->choosePort(index); });
    connect(paste_, &QPushButton::clicked, this, [this] { pasteNames(); });
    connect(next_, &QPushButton::clicked, controller_, [this] { controller_->programNext(); });
    // Again programs the selected row, mapped back through the filter to its roster row.
    connect(again_, &QPushButton::clicked, controller_, [this] {
        if (const std::optional<std::size_t> row = selectedRow()) {
            controller_->programRow(*row);
        }
    });
    connect(export_, &QPushButton::clicked, this, [this] { exportRecord(); });
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showSelected(); });
    // A changed row is shown again in the preview only when it is the selected one; the buttons
    // and counts are refreshed either way.
    connect(controller_, &RosterController::rowChanged, this, [this](int row) {
        if (selectedRow() == static_cast<std::size_t>(row)) {
            showSelected();
        }
        refreshState();
    });
    connect(controller_, &RosterController::runningChanged, this, [this](bool running) {
        // On start the result line loses the last badge's colour and names the row, counted from
        // 1, and its value.
        if (running) {
            const std::size_t row = controller_->runningRow();
            result_->setStyleSheet(QString());
            result_->setText(
                windowText("roster.sending")
                    .arg(row + 1)
                    .arg(QString::fromStdString(controller_->roster()->rowValue(row))));
        }
        refreshState();
    });
    connect(controller_, &RosterController::progressRange, progress_,
            [this](int bytes) { progress_->setRange(0, std::max(bytes, 1)); });
    connect(controller_, &RosterController::progress, progress_, &QProgressBar::setValue);
    connect(
        controller_, &RosterController::badgeEnded, this,
        [this](int row, bool passed, const QString& detail) { badgeEnded(row, passed, detail); });
    connect(controller_, &RosterController::recordNotWritten, this,
            [this](const QString& why) { prompt_.message(why.toStdString()); });
    applyTexts();
    resize(960, 760);
}

// Covers a window deleted without a close event, such as along with its parent.
RosterWindow::~RosterWindow() {
    controller_->finish();
}

void RosterWindow::applyTexts() {
    setWindowTitle(windowText("roster.title").arg(listName_));
    searchLabel_->setText(windowText("roster.search"));
    portLabel_->setText(windowText("roster.port"));
    paste_->setText(windowText("roster.paste"));
    next_->setText(windowText("roster.next"));
    again_->setText(windowText("roster.again"));
    export_->setText(windowText("roster.export"));
    // The model is reset so the views ask again for the header texts and state words, now in the
    // new language.
    model_->reset();
    refreshState();
}

bool RosterWindow::openList(const std::filesystem::path& list) {
    const std::optional<varnel::ByteVector> bytes = varnel::readWholeFile(list);
    if (!bytes) {
        const std::string reason = varnel::unreadableReason(list);
        // An unreadable file with no reason given is reported as missing.
        prompt_.message(list.string() + ": " +
                        (reason.empty() ? std::string("No such file or directory") : reason));
        return false;
    }
    varnel::RosterListRead read = varnel::readRosterList(*bytes, edition_);
    if (!read.list) {
        prompt_.message(list.string() + ": " + read.problem.text);
        return false;
    }
    // The record's path is made from the list's path and the template's document name; the title
    // shows the list's file name alone.
    return take(std::move(*read.list), varnel::rosterRecordPath(list, template_.documentName),
                QFileInfo(fromPath(list)).fileName());
}

bool RosterWindow::openPasted(const QString& names) {
    // A pasted list gets no record path; take then shows the no-record note in place of an
    // encoding note.
    return take(varnel::pastedRosterList(names.toStdString()), std::nullopt,
                windowText("roster.pasted"));
}

bool RosterWindow::take(varnel::RosterList list, std::optional<std::filesystem::path> record,
                        const QString& name) {
    // A new roster is refused while a badge is programmed, as transferEnded writes the outcome by
    // row number into whatever roster the controller then holds.
    if (controller_->running()) {
        return false;
    }
    // The template, its fields, the list's columns and the kept record are checked in turn; a
    // failure shows why and leaves the roster already open as it was.
    varnel::TemplateRead read = varnel::readRosterTemplate(template_, edition_);
    if (!read.roster) {
        prompt_.message(read.problem);
        return false;
    }
    if (read.roster->fieldNames().empty()) {
        prompt_.message(windowText("roster.nofields").toStdString());
        return false;
    }
    if (const std::optional<std::string> missing = varnel::missingColumn(*read.roster, list)) {
        prompt_.message(*missing);
        return false;
    }
    varnel::RosterRecord kept;
    if (record) {
        if (const varnel::Error error = varnel::loadRosterRecord(*record, kept)) {
            prompt_.message(error.explanation);
            return false;
        }
    }
    note_ = QString::fromStdString(list.encodingNote());
    if (!record) {
        note_ = windowText("roster.norecord");
    }
    listName_ = name;
    // The controller takes the roster before the model is reset, since the model reads it from the
    // controller.
    controller_->start(std::make_unique<varnel::Roster>(
        std::move(*read.roster), std::move(list), std::move(record), std::move(kept), letters_));
    model_->reset();
    // Six digits' width fits row numbers up to 999999; the list's columns start at 160 pixels.
    table_->setColumnWidth(0, table_->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    for (int column = 1; column < model_->stateColumn(); ++column) {
        table_->setColumnWidth(column, 160);
    }
    setWindowTitle(windowText("roster.title").arg(listName_));
    // The first ready row is selected, else the first row, which also brings its preview through
    // currentRowChanged.
    if (const std::optional<std::size_t> next = controller_->nextRow()) {
        selectRow(*next);
    } else if (model_->rowCount() > 0) {
        selectRow(0);
    }
    result_->clear();
    refreshState();
    return true;
}

std::optional<std::size_t> RosterWindow::selectedRow() const {
    const QModelIndex current = table_->selectionModel()->currentIndex();
    if (!current.isValid()) {
        return std::nullopt;
    }
    // The current index is in the filter's rows; mapToSource gives the roster row.
    return static_cast<std::size_t>(filter_->mapToSource(current).row());
}

void RosterWindow::selectRow(std::size_t row) {
    const QModelIndex shown = filter_->mapFromSource(model_->index(static_cast<int>(row), 0));
    // A row hidden by the search maps to no index and is left unselected.
    if (!shown.isValid()) {
        return;
    }
    table_->selectionModel()->setCurrentIndex(
        shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table_->scrollTo(shown);
}

void RosterWindow::showSelected() {
    const varnel::Roster* roster = controller_->roster();
    const std::optional<std::size_t> row = selectedRow();
    if (roster == nullptr || !row) {
        return;
    }
    // The preview is built here on each selection, from the roster's project for that row.
    const varnel::BadgeProject project = roster->project(*row);
    preview_->showPreview(builder_->build(project, edition_), project, edition_);
    refreshState();
}

void RosterWindow::refreshState() {
    const varnel::Roster* roster = controller_->roster();
    // Send in the editor counts as running, as both use the line.
    const bool running = controller_->running() || controller_->otherTransferRunning();
    next_->setEnabled(roster != nullptr && !running && controller_->nextRow().has_value());
    const std::optional<std::size_t> row = selectedRow();
    // Again needs a selected row the roster does not refuse; Export needs at least one badge in
    // the record.
    again_->setEnabled(roster != nullptr && !running && row && !roster->refusal(*row));
    export_->setEnabled(roster != nullptr && !roster->record().badges.empty());
    // The port stays fixed during a transfer, since transferEnded reads the choice again for the
    // record.
    paste_->setEnabled(!running);
    port_->setEnabled(!running);
    if (roster == nullptr) {
        count_->clear();
        notes_->setText(note_);
        return;
    }
    count_->setText(windowText("roster.count").arg(roster->programmedCount()).arg(roster->size()));
    QString notes = note_;
    // The count of refused rows goes on a line of its own under the list's note.
    if (const std::size_t refused = roster->refusedCount(); refused > 0) {
        notes += (notes.isEmpty() ? "" : "\n") +
                 countedText("roster.refused", static_cast<int>(refused));
    }
    notes_->setText(notes);
}

void RosterWindow::badgeEnded(int row, bool passed, const QString& detail) {
    const QString value =
        QString::fromStdString(controller_->roster()->rowValue(static_cast<std::size_t>(row)));
    result_->setStyleSheet(passed ? QStringLiteral("color: #107020")
                                  : QStringLiteral("color: #b01010"));
    result_->setText(
        windowText(passed ? "roster.passed" : "roster.failedline").arg(row + 1).arg(value, detail));
    // With no row left, the result line adds that all are done.
    if (!controller_->nextRow()) {
        result_->setText(result_->text() + QLatin1Char(' ') + windowText("roster.alldone"));
    }
    progress_->setValue(0);
    // Only a pass moves the selection to the next row; a failed row stays selected for Again.
    if (passed) {
        if (const std::optional<std::size_t> next = controller_->nextRow()) {
            selectRow(*next);
        }
    }
    refreshState();
}

void RosterWindow::exportRecord() {
    std::optional<QString> target;
    if (askExport_) {
        target = askExport_();
    } else {
        const QString chosen =
            QFileDialog::getSaveFileName(this, windowText("roster.export").remove(QLatin1Char('&')),
                                         QString(), windowText("roster.export.filter"));
        if (!chosen.isEmpty()) {
            target = chosen;
        }
    }
    if (!target) {
        return;
    }
    const std::string csv = varnel::rosterRecordCsv(controller_->roster()->record());
    if (const varnel::Error error = varnel::writeFileSafely(
            QFile::encodeName(*target).toStdString(), varnel::ByteVector(csv.begin(), csv.end()))) {
        prompt_.message(error.explanation);
    }
}

void RosterWindow::pasteNames() {
    std::optional<QString> names;
    if (askPaste_) {
        names = askPaste_();
    } else {
        bool ok = false;
        const QString text = QInputDialog::getMultiLineText(
            this, windowText("roster.paste").remove(QLatin1Char('&')),
            windowText("roster.paste.ask"), QString(), &ok);
        if (ok) {
            names = text;
        }
    }
    // A cancelled dialog gives no names; take reports its own refusals, so the result of
    // openPasted is not needed here.
    if (names) {
        openPasted(*names);
    }
}

void RosterWindow::closeEvent(QCloseEvent* event) {
    // A badge being written is finished with the packet on the line; the record has every badge
    // before it.
    controller_->finish();
    event->accept();
}
