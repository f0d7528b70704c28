// tarnwell-book run whole, in-process, on a SQLite book in a temporary
// folder: what each command writes, its JSON against tarnwell-quote's, and
// every kind of bad input against its one line.

#include "bookcli/BookProgram.h"
#include "quote/QuoteProgram.h"

#include "tests/book/BookTestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include <sys/stat.h>

namespace BookTest {
namespace {

using Json = nlohmann::json;

struct Outcome {
    int status;
    std::string out, err;
};

const std::vector<std::string> kPurchase{"--split", "15",        "--price", "250000", "--loan",
                                         "200000",  "--endorse", "8.1",     "--cpl"};

class BookProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto book = OpenForWriting(Location());
        SaveNew(*book, Details("2026-00012", "=SUM(A1)"), Price(kPurchase));
        const Priced priced = Price(kPurchase);
        book->Save(Details("2026-00012", "Ann Smith"), priced.closing, priced.quote, 1);
    }
    QString Path() const { return m_folder.filePath(QStringLiteral("book.sqlite")); }
    Book::BookLocation Location() const
    {
        return std::get<Book::BookLocation>(Book::ReadLocation(Path()));
    }
    Outcome Book(std::vector<std::string> args, const std::string& input = "")
    {
        if (std::find(args.begin(), args.end(), "--database") == args.end())
            args.insert(args.begin(), {"--database", Path().toStdString()});
        std::istringstream in(input);
        std::ostringstream out, err;
        const int status = BookCli::RunBook(args, in, out, err);
        return {status, out.str(), err.str()};
    }

    QTemporaryDir m_folder;
};

TEST_F(BookProgramTest, ShowJsonHoldsTheQuoteWithTarnwellQuotesKeys)
{
    std::istringstream in;
    std::ostringstream quoted, err;
    std::vector<std::string> args = kPurchase;
    args.push_back("--json");
    ASSERT_EQ(Quote::RunQuote(args, in, quoted, err), 0);
    const Json quote = Json::parse(quoted.str());

    const Outcome shown = Book({"show", "2026-00012", "--json", "--history"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    const Json file = Json::parse(shown.out);
    EXPECT_EQ(file["file"], "2026-00012");
    EXPECT_EQ(file["buyers"], "Ann Smith");
    EXPECT_EQ(file["revision"], 2);
    for (const char* key : {"split", "inputs", "lines", "totals", "trid"})
        EXPECT_EQ(file[key], quote[key]) << key;
    EXPECT_EQ(file["totals"]["gross"]["cents"], 71000);
    EXPECT_EQ(file["totals"]["remit"]["cents"], 12775);
    ASSERT_EQ(file["history"].size(), 2u);
    EXPECT_EQ(file["history"][1]["changes"], "buyers");
}

TEST_F(BookProgramTest, ListAndExportGuardTextCellsAndExportHoldsEveryRevision)
{
    const Outcome list = Book({"list", "--csv"});
    ASSERT_EQ(list.status, 0);
    EXPECT_TRUE(list.out.starts_with("file,underwriter,buyers,sellers,property,closing_date,month,"
                                     "changed_at,revision,gross,remit\n2026-00012,QMV,Ann Smith,"));
    const Outcome exported = Book({"export", "--json"});
    const Json book = Json::parse(exported.out);
    ASSERT_EQ(book["files"].size(), 1u);
    EXPECT_EQ(book["files"][0]["revisions"][0]["buyers"], "=SUM(A1)");
    EXPECT_EQ(book["files"][0]["revisions"][1]["buyers"], "Ann Smith");
    const Outcome earlier = Book({"show", "2026-00012", "--revision", "1"});
    EXPECT_NE(earlier.out.find("Buyers:               =SUM(A1)\n"), std::string::npos);
    EXPECT_NE(earlier.out.find("      Total                                                        "
                               "            710.00       127.75\n"),
              std::string::npos)
        << earlier.out;
    const Outcome csv = Book({"export", "--csv"});
    EXPECT_EQ(csv.out,
              "file,split,price,loan,prior_owners,prior_loan,coverage,endorsements,cpl,"
              "underwriter,buyers,sellers,property,county,lender,closing_date,note,gross,"
              "remit,owners_policy,loan_policy,issue_date,owners_issue_date,loan_issue_date,"
              "void_reason\n"
              "2026-00012,15.00,250000.00,200000.00,,,standard,8.1-06,yes,QMV,"
              "Ann Smith,Bob Jones,\"12 Main St, Little Rock\",Pulaski,First Bank,"
              "2026-03-31,,710.00,127.75,,,,,,\n");
}

// The month's report from the command line, against text worked by hand,
// and against tarnwell-quote --batch for the same closings.
TEST_F(BookProgramTest, TheMonthsReportAgreesWithTheBatchAndIsKeptAsSent)
{
    const std::string batch = "file,split,price,loan,prior_loan,endorsements,cpl\n"
                              "A-1,15,250000,200000,,8.1,yes\nA-2,15,,150000,140000,,no\n";
    std::istringstream batchIn(batch);
    std::ostringstream batchOut, batchErr;
    ASSERT_EQ(Quote::RunQuote({"--batch", "-"}, batchIn, batchOut, batchErr), 0);
    EXPECT_NE(batchOut.str().find("TOTAL,,,919.50,159.18"), std::string::npos) << batchOut.str();

    qputenv("TARNWELL_TODAY", "2026-03-02");
    const std::string rows = "file,split,price,loan,prior_loan,endorsements,cpl,lender,"
                             "closing_date,owners_policy,loan_policy,issue_date,buyers\n"
                             "A-1,15,250000,200000,,8.1,yes,Bank,2026-01-30,O-1,L-1,2026-02-01,"
                             "Ann Smith\n"
                             "A-2,15,,150000,140000,,no,=Bank,2026-02-27,,L-2,2026-02-28,\n";
    ASSERT_EQ(Book({"import", "-"}, rows).status, 0);
    const Outcome csv = Book({"report", "--month", "2026-02", "--underwriter", "QMV", "--csv"});
    EXPECT_EQ(csv.out,
              "underwriter,month,kind,file,insured,policies,issue_date,code,priced_on,amount,"
              "gross,remit,reason\n"
              "QMV,2026-02,line,A-1,Ann Smith,O-1,2026-02-01,101,Liability,250000.00,650.00,"
              "97.50,\n"
              "QMV,2026-02,line,A-1,Bank,L-1,2026-02-01,401,,,35.00,5.25,\n"
              "QMV,2026-02,line,A-1,Ann Smith,O-1 L-1,2026-02-01,500,,,0.00,0.00,\n"
              "QMV,2026-02,line,A-1,Ann Smith,O-1 L-1,2026-02-01,660,,,25.00,25.00,\n"
              "QMV,2026-02,line,A-2,'=Bank,L-2,2026-02-28,903,Liability; Prior Policy "
              "Liability,150000.00; 140000.00,209.50,31.43,\n"
              "QMV,2026-02,lines_total,,,,,,,,919.50,159.18,\n"
              "QMV,2026-02,adjustments_total,,,,,,,,0.00,0.00,\n"
              "QMV,2026-02,check,,,,,,,,919.50,159.18,not sent\n");
    const struct {
        std::vector<std::string> args;
        const char* says;
    } refused[] = {
        {{"--check", "7", "--paid", "2026-03-02"}, "--mark-sent"},
        {{"--mark-sent", "--paid", "2026-03-02"}, "--check NUMBER"},
        {{"--mark-sent", "--check", "7", "--paid", "2026-02-30"}, "--paid YYYY-MM-DD"},
    };
    for (const auto& r : refused) {
        std::vector<std::string> args{"report", "--month", "2026-02", "--underwriter", "QMV"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        const Outcome out = Book(args);
        EXPECT_EQ(out.status, 2);
        EXPECT_NE(out.err.find(r.says), std::string::npos) << out.err;
    }
    for (const char* month : {"2026-03", "2026-04"})
        EXPECT_EQ(Book({"report", "--month", month, "--underwriter", "QMV", "--mark-sent",
                        "--check", "7", "--paid", "2026-03-02"})
                      .status,
                  2)
            << month << ": the current month needs --force, a month to come is refused";
    const Outcome empty = Book({"report", "--month", "2026-01", "--underwriter", "ZOR", "--json",
                                "--mark-sent", "--check", "0", "--paid", "2026-03-02"});
    ASSERT_EQ(empty.status, 0) << empty.err;
    EXPECT_EQ(Json::parse(empty.out)["totals"]["remit"]["cents"], 0);

    const Outcome sent = Book({"report", "--month", "2026-02", "--underwriter", "QMV", "--json",
                               "--mark-sent", "--check", "1042", "--paid", "2026-03-02"});
    ASSERT_EQ(sent.status, 0) << sent.err;
    const Json report = Json::parse(sent.out);
    EXPECT_EQ(report["totals"]["gross"]["cents"], 91950);
    EXPECT_EQ(report["totals"]["remit"]["cents"], 15918);
    EXPECT_EQ(report["check"]["number"], "1042");
    EXPECT_EQ(report["lines"][4]["code"], "903");
    EXPECT_EQ(report["lines"][4]["remit"]["cents"], 3143);
    // A change to an issued file is refused without a reason; with one, the
    // difference goes on March, February stays as sent, byte for byte.
    const std::string changed = "file,split,loan,prior_loan,closing_date\n"
                                "A-2,20,150000,140000,2026-02-27\n";
    const Outcome plain = Book({"import", "-"}, changed);
    EXPECT_EQ(plain.status, 1);
    EXPECT_NE(plain.err.find("row 2, closing: file A-2 is issued and this row changes it"),
              std::string::npos)
        << plain.err;
    EXPECT_EQ(Book({"import", "--amend", "split corrected", "-"}, changed).status, 0);
    EXPECT_EQ(Book({"report", "--month", "2026-02", "--underwriter", "QMV", "--json"}).out,
              sent.out);
    const Outcome march = Book({"report", "--month", "2026-03", "--underwriter", "QMV", "--csv"});
    EXPECT_NE(march.out.find("QMV,2026-03,adjustment,A-2,'=Bank,L-2,2026-02-28,,,,0.00,10.47,"
                             "split corrected\n"),
              std::string::npos)
        << march.out;
    EXPECT_EQ(Book({"void", "A-1", "--reason", "duplicate"}).status, 0);
    const Outcome exported = Book({"export", "--csv"});
    EXPECT_NE(exported.out.find(",O-1,L-1,2026-02-01,2026-02-01,2026-02-01,duplicate\n"),
              std::string::npos)
        << exported.out;
    qunsetenv("TARNWELL_TODAY");
}

TEST_F(BookProgramTest, TheCustomersQuoteHasNoSplitOrRemittance)
{
    const Outcome customer = Book({"show", "2026-00012", "--customer"});
    ASSERT_EQ(customer.status, 0);
    EXPECT_NE(customer.out.find("Buyers:               Ann Smith\n"), std::string::npos);
    EXPECT_EQ(customer.out.find("Remit"), std::string::npos);
    EXPECT_EQ(customer.out.find("127.75"), std::string::npos);
    EXPECT_EQ(customer.out.find("15.00"), std::string::npos);
}

TEST_F(BookProgramTest, ABackupIsABookReadableByItsOwnerOnlyAndNeverOverwritten)
{
    const std::string copy = m_folder.filePath(QStringLiteral("copy.sqlite")).toStdString();
    EXPECT_EQ(Book({"backup", copy}).status, 0);
    struct stat status {};
    for (const std::string& path : {copy, Path().toStdString()}) {
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u) << path;
    }
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(BookCli::RunBook({"list", "--database", copy, "--find", "ann"}, in, out, err), 0);
    EXPECT_NE(out.str().find("2026-00012"), std::string::npos) << err.str();
    const Outcome again = Book({"backup", copy});
    EXPECT_EQ(again.err, "tarnwell-book: " + copy + " exists; a backup never writes over a file\n");
}

TEST_F(BookProgramTest, BadInputIsOneLineNamingTheOptionAndStatusTwo)
{
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::string missing = m_folder.filePath("none.sqlite").toStdString();
    // clang-format off
    const std::vector<Case> cases{
        {{"list", "--month", "2026-13"}, "--month \"2026-13\": a month is YYYY-MM, as 2026-03"},
        {{"list", "--underwriter", "ABC"}, "--underwriter \"ABC\": the underwriters are QMV and ZOR"},
        {{"list", "--json", "--csv"}, "--json excludes --csv"},
        {{"show", "2026-99999"}, "file \"2026-99999\" is not in the book"},
        {{"show", "2026-00012", "--revision", "3"}, "--revision 3: file 2026-00012 has no such revision"},
        {{"show", "2026-00012", "--customer", "--json"}, "--customer writes the customer's quote alone: no --history or --json"},
        {{"list", "--database", missing}, "there is no book at " + missing},
        {{"export", "--database", "postgresql://ann:secret@office/book"},
         "--database: the book's address holds a password; Tarnwell never keeps one: put it in ~/.pgpass (or a service file) and leave it out of the address"},
        {{"backup", "x", "--database", "postgresql://%2Fnowhere/book"},
         "the book \"book\" on host /nowhere cannot be opened: connection to server on socket \"/nowhere/.s.PGSQL.5432\" failed: No such file or directory Is the server running locally and accepting connections on that socket?"},
        {{"upgrade", "--database", "postgresql://host/"}, "--database: the book's address names no database: postgresql://[user@][host][:port]/dbname"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Outcome outcome = Book(c.args);
        EXPECT_EQ(outcome.status, 2) << c.err;
        EXPECT_EQ(outcome.err, "tarnwell-book: " + c.err + "\n");
        EXPECT_EQ(outcome.out, "");
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(missing)));
}

TEST_F(BookProgramTest, WithoutDatabaseTheBookIsTarnwellBooks)
{
    std::istringstream in;
    std::ostringstream out, err;
    qputenv("TARNWELL_BOOK", Path().toUtf8());
    EXPECT_EQ(BookCli::RunBook({"show", "2026-00012", "--history"}, in, out, err), 0);
    qputenv("TARNWELL_BOOK", "postgresql://ann:secret@office/book");
    EXPECT_EQ(BookCli::RunBook({"list"}, in, out, err), 2);
    qunsetenv("TARNWELL_BOOK");
    EXPECT_EQ(err.str(), "tarnwell-book: TARNWELL_BOOK: the book's address holds a password; "
                         "Tarnwell never keeps one: put it in ~/.pgpass (or a service file) and "
                         "leave it out of the address\n");
    const std::string history = out.str();
    EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 3);
}

} // namespace
} // namespace BookTest
