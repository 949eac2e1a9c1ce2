/*
 * Sets up the DB2 demo on SQLite. statements() gives the text that builds and fills look-alikes of
 * DB2's catalogue views, plus the plain tables EMPLOYEE and DEPARTMENT. catalogues() gives the
 * queries that read those look-alikes, and start() hands both to SqliteCatalogueService, together
 * with a lookup of an object's DDL in DB2_SOURCE. Each shown query and the lookup reads only the
 * DB2_ tables, filtering on code letters such as TYPE 'T', 'V', 'A' or 'N'. A row added to one of
 * those tables shows on a screen only if it carries the letter that a query filters on.
 */
#include "demo/db2/DB2DemoService.h"

#include "demo/bridge/SqliteCatalogueService.h"

#include <QJsonArray>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Each CREATE TABLE comes before the INSERT that fills it, so the list only works in this order.
// Every value is a literal inside the text, with no parameters.
QStringList statements()
{
    // The catalogue rows follow the demo objects. EMP_VIEW is a 'V' row in DB2_TABLES with its own
    // rows in DB2_COLUMNS, so the view queries find it. The alias EMP carries BASE_TABNAME
    // 'EMPLOYEE'. The DDL texts in DB2_SOURCE are single-quoted SQL strings, so they hold raw
    // newlines and double quotes but no single quote, which would have to be doubled. EMPLOYEE
    // keeps one NULL WORKDEPT and one NULL SALARY.
    return {
        "CREATE TABLE DB2_SCHEMATA (SCHEMANAME TEXT, OWNER TEXT, CREATE_TIME TEXT)",
        "INSERT INTO DB2_SCHEMATA VALUES ('DB2INST1', 'DB2INST1', '2024-01-02-10.00.00'), "
        "('SYSTOOLS', 'SYSIBM', '2024-01-02-09.00.00')",
        "CREATE TABLE DB2_TABLES (TABSCHEMA TEXT, TABNAME TEXT, TYPE TEXT, CARD INTEGER, "
        "TBSPACE TEXT, BASE_TABNAME TEXT)",
        "INSERT INTO DB2_TABLES VALUES "
        "('DB2INST1', 'DEPARTMENT', 'T', 3, 'USERSPACE1', NULL), "
        "('DB2INST1', 'EMPLOYEE', 'T', 4, 'USERSPACE1', NULL), "
        "('DB2INST1', 'EMP_VIEW', 'V', -1, NULL, NULL), "
        "('DB2INST1', 'EMP', 'A', -1, NULL, 'EMPLOYEE'), "
        "('DB2INST1', 'REMOTE_SALES', 'N', -1, NULL, NULL)",
        "CREATE TABLE DB2_COLUMNS (TABSCHEMA TEXT, TABNAME TEXT, COLNAME TEXT, TYPENAME TEXT, "
        "LENGTH INTEGER, SCALE INTEGER, NULLS TEXT, COLNO INTEGER)",
        "INSERT INTO DB2_COLUMNS VALUES "
        "('DB2INST1', 'DEPARTMENT', 'DEPTNO', 'CHARACTER', 3, 0, 'N', 0), "
        "('DB2INST1', 'DEPARTMENT', 'DEPTNAME', 'VARCHAR', 36, 0, 'N', 1), "
        "('DB2INST1', 'EMPLOYEE', 'EMPNO', 'CHARACTER', 6, 0, 'N', 0), "
        "('DB2INST1', 'EMPLOYEE', 'LASTNAME', 'VARCHAR', 15, 0, 'N', 1), "
        "('DB2INST1', 'EMPLOYEE', 'WORKDEPT', 'CHARACTER', 3, 0, 'Y', 2), "
        "('DB2INST1', 'EMPLOYEE', 'SALARY', 'DECIMAL', 9, 2, 'Y', 3), "
        "('DB2INST1', 'EMP_VIEW', 'EMPNO', 'CHARACTER', 6, 0, 'N', 0), "
        "('DB2INST1', 'EMP_VIEW', 'DEPTNAME', 'VARCHAR', 36, 0, 'N', 1)",
        "CREATE TABLE DB2_INDEXES (INDSCHEMA TEXT, INDNAME TEXT, TABSCHEMA TEXT, TABNAME TEXT, "
        "UNIQUERULE TEXT)",
        "INSERT INTO DB2_INDEXES VALUES "
        "('DB2INST1', 'PK_DEPARTMENT', 'DB2INST1', 'DEPARTMENT', 'P'), "
        "('DB2INST1', 'PK_EMPLOYEE', 'DB2INST1', 'EMPLOYEE', 'P'), "
        "('DB2INST1', 'XEMP2', 'DB2INST1', 'EMPLOYEE', 'D')",
        "CREATE TABLE DB2_INDEXCOLUSE (INDSCHEMA TEXT, INDNAME TEXT, COLNAME TEXT, "
        "COLSEQ INTEGER, COLORDER TEXT)",
        "INSERT INTO DB2_INDEXCOLUSE VALUES ('DB2INST1', 'PK_DEPARTMENT', 'DEPTNO', 1, 'A'), "
        "('DB2INST1', 'PK_EMPLOYEE', 'EMPNO', 1, 'A'), ('DB2INST1', 'XEMP2', 'WORKDEPT', 1, 'A')",
        "CREATE TABLE DB2_TABCONST (TABSCHEMA TEXT, TABNAME TEXT, CONSTNAME TEXT, TYPE TEXT)",
        "INSERT INTO DB2_TABCONST VALUES ('DB2INST1', 'DEPARTMENT', 'PK_DEPARTMENT', 'P'), "
        "('DB2INST1', 'EMPLOYEE', 'PK_EMPLOYEE', 'P'), "
        "('DB2INST1', 'EMPLOYEE', 'RED', 'F')",
        "CREATE TABLE DB2_KEYCOLUSE (TABSCHEMA TEXT, TABNAME TEXT, CONSTNAME TEXT, "
        "COLNAME TEXT, COLSEQ INTEGER)",
        "INSERT INTO DB2_KEYCOLUSE VALUES ('DB2INST1', 'DEPARTMENT', 'PK_DEPARTMENT', "
        "'DEPTNO', 1), ('DB2INST1', 'EMPLOYEE', 'PK_EMPLOYEE', 'EMPNO', 1), "
        "('DB2INST1', 'EMPLOYEE', 'RED', 'WORKDEPT', 1)",
        "CREATE TABLE DB2_TRIGGERS (TRIGSCHEMA TEXT, TRIGNAME TEXT, TABSCHEMA TEXT, "
        "TABNAME TEXT, TRIGTIME TEXT, TRIGEVENT TEXT)",
        "INSERT INTO DB2_TRIGGERS VALUES "
        "('DB2INST1', 'CHECK_SALARY', 'DB2INST1', 'EMPLOYEE', 'B', 'U'), "
        "('DB2INST1', 'EMP_VIEW_INS', 'DB2INST1', 'EMP_VIEW', 'I', 'I')",
        "CREATE TABLE DB2_TABLESPACES (TBSPACE TEXT, DATATYPE TEXT, PAGESIZE INTEGER)",
        "INSERT INTO DB2_TABLESPACES VALUES ('SYSCATSPACE', 'A', 4096), "
        "('TEMPSPACE1', 'T', 4096), ('USERSPACE1', 'A', 4096)",
        "CREATE TABLE DB2_ROUTINES (ROUTINESCHEMA TEXT, ROUTINENAME TEXT, ROUTINETYPE TEXT, "
        "LANGUAGE TEXT)",
        "INSERT INTO DB2_ROUTINES VALUES ('DB2INST1', 'RAISE_SALARY', 'P', 'SQL'), "
        "('DB2INST1', 'BONUS_OF', 'F', 'SQL')",
        "CREATE TABLE DB2_ROUTINEPARMS (ROUTINESCHEMA TEXT, ROUTINENAME TEXT, PARMNAME TEXT, "
        "ORDINAL INTEGER, TYPENAME TEXT, ROWTYPE TEXT)",
        "INSERT INTO DB2_ROUTINEPARMS VALUES "
        "('DB2INST1', 'RAISE_SALARY', 'P_EMPNO', 1, 'CHARACTER', 'P'), "
        "('DB2INST1', 'RAISE_SALARY', 'P_RATE', 2, 'DECIMAL', 'P'), "
        "('DB2INST1', 'BONUS_OF', 'P_SALARY', 1, 'DECIMAL', 'P')",
        "CREATE TABLE DB2_PACKAGES (PKGSCHEMA TEXT, PKGNAME TEXT, BOUNDBY TEXT)",
        "INSERT INTO DB2_PACKAGES VALUES ('DB2INST1', 'P1234567', 'DB2INST1')",
        "CREATE TABLE DB2_DATATYPES (TYPESCHEMA TEXT, TYPENAME TEXT, METATYPE TEXT, "
        "SOURCENAME TEXT)",
        "INSERT INTO DB2_DATATYPES VALUES ('DB2INST1', 'ADDRESS_T', 'R', NULL), "
        "('DB2INST1', 'MONEY', 'T', 'DECIMAL')",
        "CREATE TABLE DB2_ATTRIBUTES (TYPESCHEMA TEXT, TYPENAME TEXT, ATTR_NAME TEXT, "
        "ATTR_TYPENAME TEXT, ORDINAL INTEGER)",
        "INSERT INTO DB2_ATTRIBUTES VALUES ('DB2INST1', 'ADDRESS_T', 'STREET', 'VARCHAR', 1), "
        "('DB2INST1', 'ADDRESS_T', 'CITY', 'VARCHAR', 2)",
        "CREATE TABLE DB2_AUTH (SCHEMANAME TEXT, GRANTEE TEXT, GRANTEETYPE TEXT, "
        "ALTERINAUTH TEXT, CREATEINAUTH TEXT, DROPINAUTH TEXT)",
        "INSERT INTO DB2_AUTH VALUES ('DB2INST1', 'DB2INST1', 'U', 'Y', 'Y', 'Y'), "
        "('DB2INST1', 'REPORTING', 'U', 'N', 'N', 'N'), ('DB2INST1', 'ANALYSTS', 'G', 'N', "
        "'Y', 'N')",
        "CREATE TABLE DB2_SOURCE (SCHEMANAME TEXT, NAME TEXT, TYPE TEXT, TEXT TEXT)",
        "INSERT INTO DB2_SOURCE VALUES "
        "('DB2INST1', 'EMPLOYEE', 'TABLE', 'CREATE TABLE \"DB2INST1\".\"EMPLOYEE\" (\n"
        "  \"EMPNO\" CHAR(6) NOT NULL,\n  \"LASTNAME\" VARCHAR(15) NOT NULL,\n"
        "  \"WORKDEPT\" CHAR(3),\n  \"SALARY\" DECIMAL(9,2)\n) IN \"USERSPACE1\"'), "
        "('DB2INST1', 'DEPARTMENT', 'TABLE', 'CREATE TABLE \"DB2INST1\".\"DEPARTMENT\" (\n"
        "  \"DEPTNO\" CHAR(3) NOT NULL,\n  \"DEPTNAME\" VARCHAR(36) NOT NULL\n) IN "
        "\"USERSPACE1\"'), "
        "('DB2INST1', 'EMP_VIEW', 'VIEW', 'CREATE VIEW \"DB2INST1\".\"EMP_VIEW\" AS SELECT "
        "e.empno, d.deptname FROM employee e JOIN department d ON d.deptno = e.workdept'), "
        "('DB2INST1', 'RED', 'CONSTRAINT', 'ALTER TABLE \"DB2INST1\".\"EMPLOYEE\" ADD "
        "CONSTRAINT \"RED\" FOREIGN KEY (\"WORKDEPT\") REFERENCES \"DB2INST1\".\"DEPARTMENT\" "
        "(\"DEPTNO\")'), "
        "('DB2INST1', 'PK_EMPLOYEE', 'CONSTRAINT', 'ALTER TABLE \"DB2INST1\".\"EMPLOYEE\" ADD "
        "CONSTRAINT \"PK_EMPLOYEE\" PRIMARY KEY (\"EMPNO\")'), "
        "('DB2INST1', 'RAISE_SALARY', 'PROCEDURE', 'CREATE PROCEDURE "
        "\"DB2INST1\".\"RAISE_SALARY\" (IN P_EMPNO CHAR(6), IN P_RATE DECIMAL(6,2))\n"
        "LANGUAGE SQL\nBEGIN\n  UPDATE employee SET salary = salary * P_RATE WHERE empno = "
        "P_EMPNO;\nEND'), "
        "('DB2INST1', 'BONUS_OF', 'FUNCTION', 'CREATE FUNCTION \"DB2INST1\".\"BONUS_OF\" "
        "(P_SALARY DECIMAL(9,2)) RETURNS DECIMAL(9,2)\nLANGUAGE SQL\nRETURN P_SALARY * 0.1')",
        "CREATE TABLE DEPARTMENT (DEPTNO TEXT PRIMARY KEY, DEPTNAME TEXT NOT NULL)",
        "INSERT INTO DEPARTMENT VALUES ('A00', 'Spiffy Computer Service'), "
        "('B01', 'Planning'), ('C01', 'Information Center')",
        "CREATE TABLE EMPLOYEE (EMPNO TEXT PRIMARY KEY, LASTNAME TEXT NOT NULL, "
        "WORKDEPT TEXT, SALARY REAL)",
        "INSERT INTO EMPLOYEE VALUES ('000010', 'Haas', 'A00', 152750), "
        "('000020', 'Thompson', 'B01', 94250.5), ('000030', 'Kwan', 'C01', NULL), "
        "('000050', 'Geyer', NULL, 80175)",
    };
}

using Catalogue = SqliteCatalogueService::Catalogue;

// Each entry gives the entities that show it, a name, the count of "?" in its query, the query,
// and a column of that query's result. For example, Schemas has 0 and no "?", while
// ConstraintColumns has 3 for CONSTNAME, TABNAME and TABSCHEMA. The parameters bind in the order
// the "?" appear.
QList<Catalogue> catalogues()
{
    // The type letter is put into the text rather than bound, so only the fixed letters passed
    // below ever reach it. tables("A") gives "... WHERE TYPE = 'A' AND TABSCHEMA = ?", which for
    // DB2INST1 returns the single row EMP.
    const auto tables = [](const char *type) {
        return QStringLiteral("SELECT TABNAME, TABSCHEMA, TYPE, CARD, TBSPACE, BASE_TABNAME "
                              "FROM DB2_TABLES WHERE TYPE = '%1' AND TABSCHEMA = ?")
            .arg(QLatin1String(type));
    };
    // Works like tables(): "P" selects RAISE_SALARY and "F" selects BONUS_OF, each with the schema
    // as its one "?".
    const auto routines = [](const char *type) {
        return QStringLiteral("SELECT ROUTINENAME, ROUTINESCHEMA, LANGUAGE FROM DB2_ROUTINES "
                              "WHERE ROUTINETYPE = '%1' AND ROUTINESCHEMA = ?")
            .arg(QLatin1String(type));
    };
    // Shared by the Table and View entries, because views have their rows in DB2_COLUMNS like
    // tables do. The table name binds first and the schema second.
    const QString columns = QStringLiteral(
        "SELECT COLNAME, TABNAME, TYPENAME, LENGTH, SCALE, NULLS, COLNO FROM DB2_COLUMNS "
        "WHERE TABNAME = ? AND TABSCHEMA = ?");
    // Shared by the Table and View entries. A view's triggers, such as EMP_VIEW_INS, sit in
    // DB2_TRIGGERS under the view's TABNAME.
    const QString triggers
        = QStringLiteral("SELECT TRIGNAME, TABNAME, TRIGTIME, TRIGEVENT FROM DB2_TRIGGERS "
                         "WHERE TABNAME = ? AND TABSCHEMA = ?");
    // Listed for both Table and Database. Each call binds an index name and its schema, not a
    // table.
    const QString indexColumns
        = QStringLiteral("SELECT COLNAME, INDNAME, COLSEQ, COLORDER FROM DB2_INDEXCOLUSE "
                         "WHERE INDNAME = ? AND INDSCHEMA = ?");
    // Used for both procedures and functions, because DB2_ROUTINEPARMS keys its rows only by
    // routine name and schema.
    const QString parameters = QStringLiteral(
        "SELECT PARMNAME, ROUTINENAME, ORDINAL, TYPENAME, ROWTYPE FROM DB2_ROUTINEPARMS "
        "WHERE ROUTINENAME = ? AND ROUTINESCHEMA = ?");
    // The last field names a column as it appears in the result. For Views that is the alias
    // VIEWNAME, not TABNAME. Some names, such as Columns, Triggers and Arguments, appear more than
    // once, each time under different entities.
    return {
        { { "Database" }, "Schemas", 0, "SELECT SCHEMANAME, OWNER, CREATE_TIME FROM DB2_SCHEMATA",
            { "SCHEMANAME" } },
        { { "Table" }, "Tables", 1, tables("T"), { "TABNAME" } },
        { { "Table" }, "Aliases", 1, tables("A"), { "TABNAME" } },
        { { "Table" }, "NickNames", 1, tables("N"), { "TABNAME" } },
        { { "Table" }, "Columns", 2, columns, { "COLNO" } },
        { { "View" }, "Columns", 2, columns, { "COLNO" } },
        { { "Table" }, "Indexes", 2,
            "SELECT INDNAME, INDSCHEMA, TABNAME, UNIQUERULE FROM DB2_INDEXES "
            "WHERE TABNAME = ? AND TABSCHEMA = ?",
            { "INDNAME" } },
        { { "Table", "Database" }, "IndexColumns", 2, indexColumns, { "COLSEQ" } },
        { { "Table" }, "Constraints", 2,
            "SELECT CONSTNAME, TABNAME, TYPE FROM DB2_TABCONST WHERE TABNAME = ? "
            "AND TABSCHEMA = ?",
            { "CONSTNAME" } },
        { { "Table" }, "ConstraintColumns", 3,
            "SELECT COLNAME, CONSTNAME, COLSEQ FROM DB2_KEYCOLUSE WHERE CONSTNAME = ? "
            "AND TABNAME = ? AND TABSCHEMA = ?",
            { "COLSEQ" } },
        { { "Table" }, "Triggers", 2, triggers, { "TRIGNAME" } },
        { { "View" }, "Triggers", 2, triggers, { "TRIGNAME" } },
        { { "View" }, "Views", 1,
            "SELECT TABNAME AS VIEWNAME, TABSCHEMA AS VIEWSCHEMA FROM DB2_TABLES "
            "WHERE TYPE = 'V' AND TABSCHEMA = ?",
            { "VIEWNAME" } },
        { { "Database" }, "Triggers", 1,
            "SELECT TRIGNAME, TABNAME, TRIGTIME, TRIGEVENT FROM DB2_TRIGGERS "
            "WHERE TRIGSCHEMA = ?",
            { "TRIGNAME" } },
        { { "Database" }, "Indexes", 1,
            "SELECT INDNAME, INDSCHEMA, TABNAME, UNIQUERULE FROM DB2_INDEXES "
            "WHERE INDSCHEMA = ?",
            { "INDNAME" } },
        { { "Database" }, "TableSpaces", 0,
            "SELECT TBSPACE, DATATYPE, PAGESIZE FROM DB2_TABLESPACES", { "TBSPACE" } },
        { { "Procedure" }, "Procedures", 1, routines("P"), { "ROUTINENAME" } },
        { { "Procedure" }, "Arguments", 2, parameters, { "ORDINAL" } },
        { { "Function" }, "Functions", 1, routines("F"), { "ROUTINENAME" } },
        { { "Function" }, "Arguments", 2, parameters, { "ORDINAL" } },
        { { "Database" }, "Packages", 1,
            "SELECT PKGNAME, PKGSCHEMA, BOUNDBY FROM DB2_PACKAGES WHERE PKGSCHEMA = ?",
            { "PKGNAME" } },
        { { "Type" }, "StructTypes", 1,
            "SELECT TYPENAME, TYPESCHEMA, METATYPE FROM DB2_DATATYPES WHERE METATYPE = 'R' "
            "AND TYPESCHEMA = ?",
            { "TYPENAME" } },
        { { "Type" }, "DistinctTypes", 1,
            "SELECT TYPENAME, TYPESCHEMA, SOURCENAME FROM DB2_DATATYPES WHERE METATYPE = 'T' "
            "AND TYPESCHEMA = ?",
            { "TYPENAME" } },
        { { "Type" }, "Arguments", 2,
            "SELECT ATTR_NAME, TYPENAME, ATTR_TYPENAME, ORDINAL FROM DB2_ATTRIBUTES "
            "WHERE TYPENAME = ? AND TYPESCHEMA = ?",
            { "ORDINAL" } },
        { { "Database" }, "Users", 1,
            "SELECT GRANTEE, ALTERINAUTH, CREATEINAUTH, DROPINAUTH FROM DB2_AUTH "
            "WHERE GRANTEETYPE = 'U' AND SCHEMANAME = ?",
            { "GRANTEE" } },
        { { "Database" }, "Groups", 1,
            "SELECT GRANTEE, ALTERINAUTH, CREATEINAUTH, DROPINAUTH FROM DB2_AUTH "
            "WHERE GRANTEETYPE = 'G' AND SCHEMANAME = ?",
            { "GRANTEE" } },
    };
}

} // namespace

// Fills a Setup, builds the service from it, and writes a line about the outcome to *note on every
// path, so note must not be null. It returns null when the service is not ready.
std::unique_ptr<DemoService> DB2DemoService::start(DemoBridge &bridge, QString *note)
{
    // Setup carries the module name, the build statements, the catalogue entries and the DDL
    // lookup.
    SqliteCatalogueService::Setup setup;
    setup.serverType = 5;
    setup.module = QStringLiteral("DB2");
    setup.statements = statements();
    setup.catalogues = catalogues();
    // Keeps the numeric setting as it stands.
    setup.browseParameters = 2;
    // Names the column that the script lookup selects from DB2_SOURCE.
    setup.scriptColumn = QStringLiteral("TEXT");
    // Reads [name, schema, entity] from the call. QJsonArray::at returns an undefined value past
    // the end, which toString turns into an empty string. A short array therefore finds no row and
    // ends in the "undefined name" error.
    setup.script = [](const QJsonArray &parameters, QSqlQuery &query, QString *error) {
        const QString name = parameters.at(0).toString();
        const QString schema = parameters.at(1).toString();
        const QString entity = parameters.at(2).toString();
        // The values are bound rather than put into the text. The "=" comparisons in SQLite's
        // default binary collation are case-sensitive, so the entity must be written as stored, as
        // 'TABLE' and not 'table'.
        query.prepare(QStringLiteral(
            "SELECT TEXT FROM DB2_SOURCE WHERE NAME = ? AND SCHEMANAME = ? AND TYPE = ?"));
        query.addBindValue(name);
        query.addBindValue(schema);
        query.addBindValue(entity);
        // A failed run leaves SQLite's own message in *error and returns an empty string.
        if (!query.exec()) {
            *error = query.lastError().databaseText();
            return QString();
        }
        // No matching row is answered with a DB2-style message. ["EMPLOYEE", "DB2INST1", "VIEW"]
        // gives "SQL0204N  "DB2INST1.EMPLOYEE" is an undefined name.", because EMPLOYEE is stored
        // only as TABLE.
        if (!query.next()) {
            *error = QStringLiteral("SQL0204N  \"%1.%2\" is an undefined name.").arg(schema, name);
            return QString();
        }
        // If rows were duplicated, only the first would be returned.
        return query.value(0).toString();
    };
    auto service = std::make_unique<SqliteCatalogueService>(bridge, setup);
    // The service is built first and checked afterwards, so its own errorString can explain the
    // failure in the note.
    if (!service->isReady()) {
        *note = QStringLiteral("no DB2 demo catalogue (%1)").arg(service->errorString());
        return nullptr;
    }
    *note = QStringLiteral("DB2: the demo catalogue of the database SAMPLE, on SQLite");
    // Converts to the DemoService pointer that start() returns.
    return service;
}
