// The window and the agency's book: a file saved and opened again with its
// figures as quoted, the question before unsaved changes are left, two
// windows saving one file, the agency at the head of what goes out, and a
// book that cannot be opened. Real SQLite books in temporary folders.

#include "ClosingDriver.h"

#include "book/Book.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace closing::test {
namespace {

// Gross 760.00, Remit 135.25 at a split of 15.
const TypedClosing kPurchase{"15", "250,000", "200,000", "", "", false, {"8.1", "9"}, true};

void TypeFile(ClosingDriver& driver, const QString& number)
{
    driver.Type("fileNumber", number);
    driver.Type("buyers", QStringLiteral("Ann Smith"));
    driver.Type("property", QStringLiteral("1412 Kavanaugh Blvd, Little Rock"));
    driver.Type("county", QStringLiteral("Pulaski"));
    driver.Type("lender", QStringLiteral("First Arkansas Bank"));
    driver.Type("closingDate", QStringLiteral("3/27/2026"));
}

void Save(ClosingDriver& driver)
{
    driver.Click("split");
    driver.Key(Qt::Key_S, Qt::ControlModifier);
}

// The file as the book holds it, read by the library.
std::optional<Book::BookFile> Stored(const QString& book, const QString& number)
{
    QString error;
    const auto opened = Book::Book::Open(std::get<Book::BookLocation>(Book::ReadLocation(book)),
                                         Book::Access::Read, error);
    return opened ? opened->Load(number) : std::nullopt;
}

TEST(ClosingBook, ASavedFileOpensWithTheFiguresItWasQuotedWith)
{
    ClosingDriver first;
    first.Enter(kPurchase);
    TypeFile(first, QStringLiteral("2026-00012"));
    EXPECT_TRUE(first.Window().HasUnsavedChanges());
    Save(first);
    EXPECT_EQ(first.Window().windowTitle(), QStringLiteral("Tarnwell Closing Quote — 2026-00012"));
    EXPECT_EQ(first.BookNote(), QStringLiteral("File 2026-00012 saved in the book, revision 1."));
    EXPECT_FALSE(first.Window().HasUnsavedChanges());
    const auto stored = Stored(first.BookPath(), QStringLiteral("2026-00012"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->quote.grossCents, 76000);
    EXPECT_EQ(stored->quote.remitCents, 13525);
    EXPECT_EQ(stored->details.closingDate, QStringLiteral("2026-03-27"));
    EXPECT_EQ(stored->details.underwriter, QStringLiteral("QMV"));
    first.Type("buyers", QStringLiteral("Ann & Robert Smith"));
    Save(first);
    EXPECT_EQ(first.BookNote(), QStringLiteral("File 2026-00012 saved in the book, revision 2."));

    // A figure as quoted then, not as the rates would give it today.
    {
        QSqlDatabase book = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "tamper");
        book.setDatabaseName(first.BookPath());
        ASSERT_TRUE(book.open());
        QSqlQuery query(book);
        EXPECT_TRUE(query.exec("UPDATE revision_lines SET gross_text = '651.00' "
                               "WHERE revision = 2 AND position = 0"));
    }
    QSqlDatabase::removeDatabase("tamper");

    ClosingDriver second({}, first.BookPath());
    second.OpenFromList(QStringLiteral("robert"));
    EXPECT_EQ(second.Window().windowTitle(), QStringLiteral("Tarnwell Closing Quote — 2026-00012"));
    for (const auto& [field, text] : {std::pair{"buyers", "Ann & Robert Smith"},
                                      {"county", "Pulaski"},
                                      {"closingDate", "2026-03-27"},
                                      {"split", "15"},
                                      {"price", "250,000.00"},
                                      {"loan", "200,000.00"},
                                      {"priorOwners", ""}})
        EXPECT_EQ(second.Text(field), QString::fromUtf8(text)) << field;
    EXPECT_TRUE(second.Figures()[0].endsWith(QStringLiteral("| 651.00 | 97.50")));
    EXPECT_EQ(second.Figures().mid(1), first.Figures().mid(1));
    EXPECT_TRUE(second.Status().startsWith(QStringLiteral("As priced when saved")));
    EXPECT_FALSE(second.Window().HasUnsavedChanges());
    // A change to the closing prices it again.
    second.Type("price", QStringLiteral("250000"));
    EXPECT_TRUE(second.Figures()[0].endsWith(QStringLiteral("| 650.00 | 97.50")));

    // The history, one click from the list: newest first, each revision whole.
    second.Answer(QMessageBox::Discard);
    second.Key(Qt::Key_O, Qt::ControlModifier);
    second.Type("find", QStringLiteral("2026-00012"));
    second.Click("history");
    auto* revisions = second.Find<QTableWidget>("revisions");
    ASSERT_NE(revisions, nullptr);
    ASSERT_EQ(revisions->rowCount(), 2);
    EXPECT_EQ(revisions->item(0, 3)->text(), QStringLiteral("buyers"));
    EXPECT_EQ(revisions->item(1, 3)->text(), QStringLiteral("file created"));
    EXPECT_EQ(revisions->item(1, 1)->text(), Book::SystemUser());
    revisions->setCurrentCell(1, 0);
    const QString shown = second.Find<QTextBrowser>("revision")->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Revision 1")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Buyers/borrowers\nAnn Smith\n")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Remit 135.25")));
}

// New quote, Open and Quit with unsaved changes to a file, each answered
// Save, Discard or Cancel; a quick quote with no file number asks nothing.
TEST(ClosingBook, LeavingUnsavedChangesToAFileAsksFirst)
{
    for (const int key : {Qt::Key_N, Qt::Key_O, Qt::Key_Q}) {
        for (const auto answer : {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel}) {
            SCOPED_TRACE(testing::Message() << "key " << key << ", answer " << answer);
            ClosingDriver driver;
            driver.Enter(kPurchase);
            driver.Type("fileNumber", QStringLiteral("2026-00007"));
            driver.Answer(answer);
            driver.Key(key, Qt::ControlModifier);
            EXPECT_EQ(driver.Asked(), QStringList{"Save the changes to file 2026-00007?"});
            EXPECT_EQ(Stored(driver.BookPath(), QStringLiteral("2026-00007")).has_value(),
                      answer == QMessageBox::Save);
            const bool left = answer != QMessageBox::Cancel;
            EXPECT_EQ(driver.Text("fileNumber").isEmpty(), left && key == Qt::Key_N);
            EXPECT_EQ(driver.Window().isVisible(), !left || key != Qt::Key_Q);
            EXPECT_EQ(driver.Find("fileList") != nullptr,
                      key == Qt::Key_O && answer == QMessageBox::Save);
            if (key == Qt::Key_O && answer == QMessageBox::Discard) {
                EXPECT_TRUE(driver.BookNote().startsWith("The book holds no files yet"));
            }
        }
        ClosingDriver quick;
        quick.Enter(kPurchase);
        quick.Key(key, Qt::ControlModifier);
        EXPECT_TRUE(quick.Asked().isEmpty()) << key;
    }
}

TEST(ClosingBook, TheSecondWindowsSaveIsRefusedAndKeepsWhatWasTyped)
{
    ClosingDriver first;
    first.Enter(kPurchase);
    TypeFile(first, QStringLiteral("2026-00012"));
    Save(first);
    ClosingDriver second({}, first.BookPath());
    second.OpenFromList(QStringLiteral("2026-00012"));
    first.Type("buyers", QStringLiteral("Ann & Robert Smith"));
    Save(first);

    second.Type("lender", QStringLiteral("Simmons Bank"));
    second.Answer(QMessageBox::No);
    Save(second);
    ASSERT_EQ(second.Asked().size(), 1);
    EXPECT_TRUE(second.Asked()[0].startsWith(Book::SystemUser() + " changed file 2026-00012 on "));
    EXPECT_TRUE(second.BookNote().startsWith(QStringLiteral("Not saved: ")));
    EXPECT_EQ(second.Text("lender"), QStringLiteral("Simmons Bank"));
    EXPECT_TRUE(second.Window().HasUnsavedChanges());
    const auto stored = Stored(first.BookPath(), QStringLiteral("2026-00012"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->revision.revision, 2);
    EXPECT_EQ(stored->details.lender, QStringLiteral("First Arkansas Bank"));

    // Reloading takes the book's file, with the first window's change.
    second.Answer(QMessageBox::Yes);
    Save(second);
    EXPECT_EQ(second.Text("buyers"), QStringLiteral("Ann & Robert Smith"));
    EXPECT_EQ(second.Text("lender"), QStringLiteral("First Arkansas Bank"));
    EXPECT_FALSE(second.Window().HasUnsavedChanges());

    // A new file under a number the book holds is refused, and says whose it is.
    ClosingDriver third({}, first.BookPath());
    third.Enter(kPurchase);
    third.Type("fileNumber", QStringLiteral("2026-00012"));
    Save(third);
    EXPECT_TRUE(
        third.BookNote().startsWith(QStringLiteral("File 2026-00012 is already in the book")));
    EXPECT_TRUE(third.Asked().isEmpty());
    EXPECT_TRUE(third.Window().HasUnsavedChanges());
}

TEST(ClosingBook, TheQuoteThatGoesOutCarriesTheAgencyAndTheFile)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("quote.pdf"));
    ClosingDriver driver({[&] { return pdf; }, {}, {}});
    // The agency, entered once in the settings.
    driver.Click("settings");
    ASSERT_TRUE(QTest::qWaitForWindowActive(driver.Find("settingsDialog")));
    driver.Type("agencyName", QStringLiteral("Ozark Title & Closing Co."));
    driver.Type("agencyAddress", QStringLiteral("1200 Main Street, Little Rock, AR 72201"));
    driver.Type("agencyPhone", QStringLiteral("501-555-0100"));
    driver.Type("agencyLicense", QStringLiteral("AR-TA-100123"));
    auto* buttons = driver.Find<QDialog>("settingsDialog")->findChild<QDialogButtonBox*>();
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(driver.Settings().value("agency/license").toString(), QStringLiteral("AR-TA-100123"));

    driver.Enter(kPurchase);
    TypeFile(driver, QStringLiteral("2026-00012"));
    driver.Type("sellers", QStringLiteral("Carl Jones"));
    const QStringList head{"Ozark Title & Closing Co.",
                           "1200 Main Street, Little Rock, AR 72201",
                           "Phone 501-555-0100 · License AR-TA-100123",
                           "",
                           "Title insurance quote",
                           "File number\t2026-00012",
                           "Buyers/borrowers\tAnn Smith",
                           "Sellers\tCarl Jones",
                           "Property\t1412 Kavanaugh Blvd, Little Rock, Pulaski County",
                           "Lender\tFirst Arkansas Bank",
                           "Closing date\tMarch 27, 2026",
                           "",
                           "Line\tPriced on\tGross"};
    driver.Click("copyQuote");
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    EXPECT_EQ(copied->text().split(u'\n').mid(0, head.size()), head);
    EXPECT_TRUE(copied->html().contains(QStringLiteral("<b>Ozark Title &amp; Closing Co.</b>")));

    driver.Click("savePdf");
    QString error;
    const QStringList pages = PdfPages(pdf, &error);
    ASSERT_EQ(pages.size(), 1) << error.toStdString();
    for (const QString& shown :
         head.mid(0, 3)
             + QStringList{"2026-00012", "Ann Smith", "Carl Jones", "Pulaski County",
                           "First Arkansas Bank", "March 27, 2026", "760.00"})
        EXPECT_TRUE(pages[0].contains(shown)) << shown.toStdString();
    // The agency's split and remittance stay on its screen.
    for (const QString& text : {copied->text(), copied->html(), pages[0]})
        for (const char* hidden : {"Remit", "135.25", "Split"})
            EXPECT_FALSE(text.contains(QLatin1String(hidden))) << hidden;
}

// The note says why, once, in the window; the closing is priced, the text
// stays, and the book's file is never written.
TEST(ClosingBook, ABookThatCannotBeOpenedIsSaidAndQuotingGoesOn)
{
    QTemporaryDir folder;
    const QString letter = folder.filePath(QStringLiteral("letter.txt"));
    {
        QFile file(letter);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Dear Ann,\n");
    }
    const QString newer = folder.filePath(QStringLiteral("newer.sqlite"));
    {
        ClosingDriver maker({}, newer);
        maker.Enter(kPurchase);
        maker.Type("fileNumber", QStringLiteral("2026-00001"));
        Save(maker);
    }
    {
        QSqlDatabase book = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "newer");
        book.setDatabaseName(newer);
        ASSERT_TRUE(book.open());
        EXPECT_TRUE(QSqlQuery(book).exec("UPDATE book_schema SET version = 9, oldest_writer = 9"));
    }
    QSqlDatabase::removeDatabase("newer");
    const std::pair<QString, QString> books[] = {
        {letter, "The book is off: " + letter + " is not a Tarnwell book"},
        {folder.path(), "is a folder, not a book"},
        {QStringLiteral("postgresql://ann:secret@localhost/book"), "holds a password"},
        {newer, "was written by a newer Tarnwell"}};
    for (const auto& [book, said] : books) {
        SCOPED_TRACE(book.toStdString());
        ClosingDriver driver({}, book);
        EXPECT_TRUE(driver.BookNote().contains(said)) << driver.BookNote().toStdString();
        driver.Enter(kPurchase);
        driver.Type("fileNumber", QStringLiteral("2026-00012"));
        EXPECT_EQ(driver.Text("totalGross"), QStringLiteral("760.00"));
        Save(driver);
        EXPECT_TRUE(driver.BookNote().contains(said));
        EXPECT_FALSE(driver.BookNote().contains(QStringLiteral("secret")));
        EXPECT_EQ(driver.Text("fileNumber"), QStringLiteral("2026-00012"));
        EXPECT_TRUE(driver.Window().HasUnsavedChanges());
        EXPECT_TRUE(driver.Asked().isEmpty());
    }
    QFile file(letter);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Dear Ann,\n"));
}

} // namespace
} // namespace closing::test
