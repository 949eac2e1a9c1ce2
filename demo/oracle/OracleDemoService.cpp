/*
 * Answers the Oracle module's bridge calls from a small SQLite catalogue for the user HR. start()
 * fills a SqliteCatalogueService setup with three things: the statements that build and fill the
 * ORA_ tables and two sample tables, the catalogue calls as SELECTs over them, and a script
 * callback reading ORA_SOURCE. Once that service is ready, addDesignerCalls() registers the table
 * designer's calls on the same bridge. Those calls read ORA_COLUMNS from the login's SQLite copy
 * and write statements with OracleDesignerDdl. The designer handlers capture the service by
 * reference, so the returned service must outlive those handlers.
 */
#include "demo/oracle/OracleDemoService.h"

#include "demo/bridge/SqliteCatalogueService.h"
#include "demo/oracle/OracleDesignerDdl.h"

#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Each table is created before its INSERT. The ORA_ tables hold the dictionary rows the catalogue
// calls read, and nearly all of those rows belong to HR; SCOTT has only a user row and one table.
// ORA_SOURCE holds each object's DDL, keyed by owner, name and TYPE, for the Script call.
// DEPARTMENTS and EMPLOYEES at the end are ordinary tables whose rows Execute and Browse read.
QStringList statements()
{
    // Flags are 'Y'/'N' and constraint types 'P', 'R', 'C'. Standalone routines' arguments have
    // PACKAGE_NAME NULL, while EMP_PKG's members HIRE and FIRE carry it. The view EMP_DETAILS has
    // its columns in ORA_COLUMNS beside the tables' columns.
    return {
        "CREATE TABLE ALL_USERS (USERNAME TEXT, USER_ID INTEGER, CREATED TEXT)",
        "INSERT INTO ALL_USERS VALUES ('HR', 107, '2024-01-02 10:00:00'), "
        "('SCOTT', 108, '2024-01-02 10:05:00')",
        "CREATE TABLE ORA_TABLES (OWNER TEXT, TABLE_NAME TEXT, TABLESPACE_NAME TEXT, "
        "NUM_ROWS INTEGER)",
        "INSERT INTO ORA_TABLES VALUES ('HR', 'DEPARTMENTS', 'USERS', 3), "
        "('HR', 'EMPLOYEES', 'USERS', 4), ('SCOTT', 'BONUS', 'USERS', 0)",
        "CREATE TABLE ORA_COLUMNS (OWNER TEXT, TABLE_NAME TEXT, COLUMN_NAME TEXT, "
        "DATA_TYPE TEXT, DATA_LENGTH INTEGER, DATA_PRECISION INTEGER, DATA_SCALE INTEGER, "
        "NULLABLE TEXT, ISPRIMARYKEY TEXT, DATA_DEFAULT TEXT, COLUMN_ID INTEGER)",
        "INSERT INTO ORA_COLUMNS VALUES "
        "('HR', 'DEPARTMENTS', 'DEPARTMENT_ID', 'NUMBER', 22, 4, 0, 'N', 'Y', NULL, 1), "
        "('HR', 'DEPARTMENTS', 'DEPARTMENT_NAME', 'VARCHAR2', 30, NULL, NULL, 'N', 'N', NULL, 2), "
        "('HR', 'EMPLOYEES', 'EMPLOYEE_ID', 'NUMBER', 22, 6, 0, 'N', 'Y', NULL, 1), "
        "('HR', 'EMPLOYEES', 'LAST_NAME', 'VARCHAR2', 25, NULL, NULL, 'N', 'N', NULL, 2), "
        "('HR', 'EMPLOYEES', 'SALARY', 'NUMBER', 22, 8, 2, 'Y', 'N', NULL, 3), "
        "('HR', 'EMPLOYEES', 'HIRE_DATE', 'DATE', 7, NULL, NULL, 'N', 'N', 'SYSDATE', 4), "
        "('HR', 'EMPLOYEES', 'DEPARTMENT_ID', 'NUMBER', 22, 4, 0, 'Y', 'N', NULL, 5), "
        "('HR', 'EMP_DETAILS', 'EMPLOYEE_ID', 'NUMBER', 22, 6, 0, 'N', 'N', NULL, 1), "
        "('HR', 'EMP_DETAILS', 'DEPARTMENT_NAME', 'VARCHAR2', 30, NULL, NULL, 'N', 'N', NULL, 2)",
        "CREATE TABLE ORA_CONSTRAINTS (OWNER TEXT, TABLE_NAME TEXT, CONSTRAINT_NAME TEXT, "
        "CONSTRAINT_TYPE TEXT, R_CONSTRAINT_NAME TEXT, SEARCH_CONDITION TEXT)",
        "INSERT INTO ORA_CONSTRAINTS VALUES "
        "('HR', 'DEPARTMENTS', 'DEPT_ID_PK', 'P', NULL, NULL), "
        "('HR', 'EMPLOYEES', 'EMP_EMP_ID_PK', 'P', NULL, NULL), "
        "('HR', 'EMPLOYEES', 'EMP_DEPT_FK', 'R', 'DEPT_ID_PK', NULL), "
        "('HR', 'EMPLOYEES', 'EMP_SALARY_MIN', 'C', NULL, 'salary > 0')",
        "CREATE TABLE ORA_CONS_COLUMNS (OWNER TEXT, TABLE_NAME TEXT, CONSTRAINT_NAME TEXT, "
        "COLUMN_NAME TEXT, POSITION INTEGER)",
        "INSERT INTO ORA_CONS_COLUMNS VALUES "
        "('HR', 'DEPARTMENTS', 'DEPT_ID_PK', 'DEPARTMENT_ID', 1), "
        "('HR', 'EMPLOYEES', 'EMP_EMP_ID_PK', 'EMPLOYEE_ID', 1), "
        "('HR', 'EMPLOYEES', 'EMP_DEPT_FK', 'DEPARTMENT_ID', 1), "
        "('HR', 'EMPLOYEES', 'EMP_SALARY_MIN', 'SALARY', 1)",
        "CREATE TABLE ORA_INDEXES (OWNER TEXT, INDEX_NAME TEXT, TABLE_NAME TEXT, "
        "UNIQUENESS TEXT)",
        "INSERT INTO ORA_INDEXES VALUES ('HR', 'DEPT_ID_PK', 'DEPARTMENTS', 'UNIQUE'), "
        "('HR', 'EMP_EMP_ID_PK', 'EMPLOYEES', 'UNIQUE'), "
        "('HR', 'EMP_NAME_IX', 'EMPLOYEES', 'NONUNIQUE')",
        "CREATE TABLE ORA_IND_COLUMNS (OWNER TEXT, INDEX_NAME TEXT, TABLE_NAME TEXT, "
        "COLUMN_NAME TEXT, COLUMN_POSITION INTEGER)",
        "INSERT INTO ORA_IND_COLUMNS VALUES "
        "('HR', 'DEPT_ID_PK', 'DEPARTMENTS', 'DEPARTMENT_ID', 1), "
        "('HR', 'EMP_EMP_ID_PK', 'EMPLOYEES', 'EMPLOYEE_ID', 1), "
        "('HR', 'EMP_NAME_IX', 'EMPLOYEES', 'LAST_NAME', 1)",
        "CREATE TABLE ORA_VIEWS (OWNER TEXT, VIEW_NAME TEXT, TEXT_LENGTH INTEGER)",
        "INSERT INTO ORA_VIEWS VALUES ('HR', 'EMP_DETAILS', 120)",
        "CREATE TABLE ORA_TRIGGERS (OWNER TEXT, TRIGGER_NAME TEXT, TABLE_NAME TEXT, "
        "TRIGGERING_EVENT TEXT, TRIGGER_TYPE TEXT, STATUS TEXT)",
        "INSERT INTO ORA_TRIGGERS VALUES "
        "('HR', 'UPDATE_JOB_HISTORY', 'EMPLOYEES', 'UPDATE', 'AFTER EACH ROW', 'ENABLED'), "
        "('HR', 'EMP_DETAILS_IO', 'EMP_DETAILS', 'INSERT', 'INSTEAD OF', 'ENABLED')",
        "CREATE TABLE ORA_OBJECTS (OWNER TEXT, OBJECT_NAME TEXT, OBJECT_TYPE TEXT, "
        "STATUS TEXT, CREATED TEXT)",
        "INSERT INTO ORA_OBJECTS VALUES "
        "('HR', 'ADD_JOB_HISTORY', 'PROCEDURE', 'VALID', '2024-01-02'), "
        "('HR', 'GET_SALARY', 'FUNCTION', 'VALID', '2024-01-02'), "
        "('HR', 'EMP_PKG', 'PACKAGE', 'VALID', '2024-01-02')",
        "CREATE TABLE ORA_PROCEDURES (OWNER TEXT, OBJECT_NAME TEXT, PROCEDURE_NAME TEXT)",
        "INSERT INTO ORA_PROCEDURES VALUES ('HR', 'EMP_PKG', 'HIRE'), ('HR', 'EMP_PKG', 'FIRE')",
        "CREATE TABLE ORA_ARGUMENTS (OWNER TEXT, PACKAGE_NAME TEXT, OBJECT_NAME TEXT, "
        "ARGUMENT_NAME TEXT, POSITION INTEGER, DATA_TYPE TEXT, IN_OUT TEXT)",
        "INSERT INTO ORA_ARGUMENTS VALUES "
        "('HR', NULL, 'ADD_JOB_HISTORY', 'P_EMP_ID', 1, 'NUMBER', 'IN'), "
        "('HR', NULL, 'ADD_JOB_HISTORY', 'P_START_DATE', 2, 'DATE', 'IN'), "
        "('HR', NULL, 'GET_SALARY', 'P_EMP_ID', 1, 'NUMBER', 'IN'), "
        "('HR', 'EMP_PKG', 'HIRE', 'P_LAST_NAME', 1, 'VARCHAR2', 'IN'), "
        "('HR', 'EMP_PKG', 'FIRE', 'P_EMP_ID', 1, 'NUMBER', 'IN')",
        "CREATE TABLE ORA_TYPES (OWNER TEXT, TYPE_NAME TEXT, TYPECODE TEXT, ATTRIBUTES INTEGER)",
        "INSERT INTO ORA_TYPES VALUES ('HR', 'ADDRESS_T', 'OBJECT', 3)",
        "CREATE TABLE ORA_SEQUENCES (OWNER TEXT, SEQUENCE_NAME TEXT, MIN_VALUE INTEGER, "
        "MAX_VALUE INTEGER, INCREMENT_BY INTEGER, LAST_NUMBER INTEGER)",
        "INSERT INTO ORA_SEQUENCES VALUES ('HR', 'EMPLOYEES_SEQ', 1, 9999999, 1, 207)",
        "CREATE TABLE ORA_SYNONYMS (OWNER TEXT, SYNONYM_NAME TEXT, TABLE_OWNER TEXT, "
        "TABLE_NAME TEXT)",
        "INSERT INTO ORA_SYNONYMS VALUES ('HR', 'EMP', 'HR', 'EMPLOYEES')",
        // What depends on what: NAME depends on REFERENCED_NAME.
        "CREATE TABLE ORA_DEPENDENCIES (OWNER TEXT, NAME TEXT, TYPE TEXT, "
        "REFERENCED_OWNER TEXT, REFERENCED_NAME TEXT, REFERENCED_TYPE TEXT)",
        "INSERT INTO ORA_DEPENDENCIES VALUES "
        "('HR', 'EMP_DETAILS', 'VIEW', 'HR', 'EMPLOYEES', 'TABLE'), "
        "('HR', 'EMP_DETAILS', 'VIEW', 'HR', 'DEPARTMENTS', 'TABLE'), "
        "('HR', 'ADD_JOB_HISTORY', 'PROCEDURE', 'HR', 'EMPLOYEES', 'TABLE'), "
        "('HR', 'GET_SALARY', 'FUNCTION', 'HR', 'EMPLOYEES', 'TABLE'), "
        "('HR', 'UPDATE_JOB_HISTORY', 'TRIGGER', 'HR', 'ADD_JOB_HISTORY', 'PROCEDURE'), "
        "('HR', 'EMP_PKG', 'PACKAGE', 'HR', 'EMPLOYEES', 'TABLE')",
        "CREATE TABLE ORA_SOURCE (OWNER TEXT, NAME TEXT, TYPE TEXT, QUERY TEXT)",
        "INSERT INTO ORA_SOURCE VALUES "
        "('HR', 'EMPLOYEES', 'TABLE', 'CREATE TABLE \"HR\".\"EMPLOYEES\" (\n"
        "  \"EMPLOYEE_ID\" NUMBER(6,0) NOT NULL,\n  \"LAST_NAME\" VARCHAR2(25) NOT NULL,\n"
        "  \"SALARY\" NUMBER(8,2),\n  \"HIRE_DATE\" DATE DEFAULT SYSDATE NOT NULL,\n"
        "  \"DEPARTMENT_ID\" NUMBER(4,0),\n"
        "  CONSTRAINT \"EMP_EMP_ID_PK\" PRIMARY KEY (\"EMPLOYEE_ID\")\n)'), "
        "('HR', 'DEPARTMENTS', 'TABLE', 'CREATE TABLE \"HR\".\"DEPARTMENTS\" (\n"
        "  \"DEPARTMENT_ID\" NUMBER(4,0) NOT NULL,\n  \"DEPARTMENT_NAME\" VARCHAR2(30) NOT NULL,\n"
        "  CONSTRAINT \"DEPT_ID_PK\" PRIMARY KEY (\"DEPARTMENT_ID\")\n)'), "
        "('HR', 'EMP_DETAILS', 'VIEW', 'CREATE OR REPLACE VIEW \"HR\".\"EMP_DETAILS\" AS\n"
        "SELECT e.employee_id, d.department_name FROM employees e "
        "JOIN departments d ON d.department_id = e.department_id'), "
        "('HR', 'EMP_DEPT_FK', 'REF_CONSTRAINT', 'ALTER TABLE \"HR\".\"EMPLOYEES\" ADD "
        "CONSTRAINT \"EMP_DEPT_FK\" FOREIGN KEY (\"DEPARTMENT_ID\") REFERENCES "
        "\"HR\".\"DEPARTMENTS\" (\"DEPARTMENT_ID\")'), "
        "('HR', 'EMP_SALARY_MIN', 'CONSTRAINT', 'ALTER TABLE \"HR\".\"EMPLOYEES\" ADD "
        "CONSTRAINT \"EMP_SALARY_MIN\" CHECK (salary > 0)'), "
        "('HR', 'EMP_EMP_ID_PK', 'CONSTRAINT', 'ALTER TABLE \"HR\".\"EMPLOYEES\" ADD "
        "CONSTRAINT \"EMP_EMP_ID_PK\" PRIMARY KEY (\"EMPLOYEE_ID\")'), "
        "('HR', 'ADD_JOB_HISTORY', 'PROCEDURE', 'CREATE OR REPLACE PROCEDURE "
        "\"HR\".\"ADD_JOB_HISTORY\" (p_emp_id NUMBER, p_start_date DATE) IS\nBEGIN\n  NULL;\n"
        "END;'), "
        "('HR', 'GET_SALARY', 'FUNCTION', 'CREATE OR REPLACE FUNCTION \"HR\".\"GET_SALARY\" "
        "(p_emp_id NUMBER) RETURN NUMBER IS\n  v NUMBER;\nBEGIN\n  SELECT salary INTO v FROM "
        "employees WHERE employee_id = p_emp_id;\n  RETURN v;\nEND;'), "
        "('HR', 'EMP_PKG', 'PACKAGE', 'CREATE OR REPLACE PACKAGE \"HR\".\"EMP_PKG\" AS\n"
        "  PROCEDURE hire(p_last_name VARCHAR2);\n  PROCEDURE fire(p_emp_id NUMBER);\n"
        "END emp_pkg;'), "
        "('HR', 'EMP_NAME_IX', 'INDEX', 'CREATE INDEX \"HR\".\"EMP_NAME_IX\" ON "
        "\"HR\".\"EMPLOYEES\" (\"LAST_NAME\")'), "
        "('HR', 'UPDATE_JOB_HISTORY', 'TRIGGER', 'CREATE OR REPLACE TRIGGER "
        "\"HR\".\"UPDATE_JOB_HISTORY\" AFTER UPDATE ON \"HR\".\"EMPLOYEES\" FOR EACH ROW\n"
        "BEGIN\n  add_job_history(:old.employee_id, SYSDATE);\nEND;'), "
        "('HR', 'ADDRESS_T', 'TYPE', 'CREATE OR REPLACE TYPE \"HR\".\"ADDRESS_T\" AS OBJECT "
        "(street VARCHAR2(40), city VARCHAR2(30), zip VARCHAR2(10))'), "
        "('HR', 'EMPLOYEES_SEQ', 'SEQUENCE', 'CREATE SEQUENCE \"HR\".\"EMPLOYEES_SEQ\" "
        "MINVALUE 1 MAXVALUE 9999999 INCREMENT BY 1 START WITH 207'), "
        "('HR', 'EMP', 'SYNONYM', 'CREATE OR REPLACE SYNONYM \"HR\".\"EMP\" FOR "
        "\"HR\".\"EMPLOYEES\"')",
        // The rows "Execute" and "Browse" read.
        "CREATE TABLE DEPARTMENTS (DEPARTMENT_ID INTEGER PRIMARY KEY, DEPARTMENT_NAME TEXT)",
        "INSERT INTO DEPARTMENTS VALUES (10, 'Administration'), (20, 'Marketing'), "
        "(50, 'Shipping')",
        "CREATE TABLE EMPLOYEES (EMPLOYEE_ID INTEGER PRIMARY KEY, LAST_NAME TEXT NOT NULL, "
        "SALARY REAL, HIRE_DATE TEXT NOT NULL, DEPARTMENT_ID INTEGER)",
        "INSERT INTO EMPLOYEES VALUES (100, 'King', 24000, '2003-06-17', 10), "
        "(101, 'Kochhar', 17000.5, '2005-09-21', 20), (102, 'De Haan', NULL, '2001-01-13', 50), "
        "(103, 'Hunold', 9000, '2006-01-03', NULL)",
    };
}

using Catalogue = SqliteCatalogueService::Catalogue;

// Each entry gives its services, the method, a count that equals the statement's ? marks, the
// SELECT and one result column: the position column where rows have an order, else the name
// column. The ? marks run in the order the parameters are listed, name first and owner last. For
// example, Table "Columns" with EMPLOYEES and HR binds TABLE_NAME then OWNER.
QList<Catalogue> catalogues()
{
    // The object type is one of the fixed literals passed below and goes into the SQL text, while
    // the owner stays bound; objects("FUNCTION") for HR gives GET_SALARY.
    const auto objects = [](const char *type) {
        return QStringLiteral("SELECT OBJECT_NAME, OBJECT_TYPE, STATUS, CREATED FROM ORA_OBJECTS "
                              "WHERE OBJECT_TYPE = '%1' AND OWNER = ?")
            .arg(QLatin1String(type));
    };
    // PACKAGE_NAME IS NULL keeps a standalone routine's arguments apart from a package member's,
    // which Package "Arguments" reads; GET_SALARY and HR give the one row P_EMP_ID.
    const QString arguments = QStringLiteral(
        "SELECT ARGUMENT_NAME, OBJECT_NAME, POSITION, DATA_TYPE, IN_OUT FROM ORA_ARGUMENTS "
        "WHERE OBJECT_NAME = ? AND PACKAGE_NAME IS NULL AND OWNER = ?");
    // Shared by Table and View "Columns": EMP_DETAILS returns the view's two columns, EMPLOYEES
    // its five.
    const QString columns = QStringLiteral(
        "SELECT COLUMN_NAME, TABLE_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION, DATA_SCALE, "
        "NULLABLE, ISPRIMARYKEY, DATA_DEFAULT, COLUMN_ID FROM ORA_COLUMNS "
        "WHERE TABLE_NAME = ? AND OWNER = ?");
    // Shared by Table and View "Triggers"; a view's INSTEAD OF trigger is filed under the view's
    // TABLE_NAME, so EMP_DETAILS gives EMP_DETAILS_IO.
    const QString triggers
        = QStringLiteral("SELECT TRIGGER_NAME, TABLE_NAME, TRIGGERING_EVENT, TRIGGER_TYPE, STATUS "
                         "FROM ORA_TRIGGERS WHERE TABLE_NAME = ? AND OWNER = ?");
    // Method names repeat across services (Columns, Indexes, Triggers, Arguments), so the service
    // list tells the entries apart. Database entries with a count of 1 take only the owner.
    // Dependencies renames the REFERENCED_ columns so that it returns the same NAME, TYPE, OWNER
    // as References. EMP_DETAILS depends on EMPLOYEES and DEPARTMENTS, while EMPLOYEES is referred
    // to by EMP_DETAILS, ADD_JOB_HISTORY, GET_SALARY and EMP_PKG. Package "Arguments" takes the
    // member, the package and the owner, e.g. HIRE, EMP_PKG, HR gives P_LAST_NAME.
    return {
        { { "User" }, "GetAllUsers", 0, "SELECT USERNAME, USER_ID, CREATED FROM ALL_USERS",
            { "USERNAME" } },
        { { "Table" }, "Tables", 1,
            "SELECT TABLE_NAME, OWNER, TABLESPACE_NAME, NUM_ROWS FROM ORA_TABLES WHERE OWNER = ?",
            { "TABLE_NAME" } },
        { { "Table" }, "Columns", 2, columns, { "COLUMN_ID" } },
        { { "View" }, "Columns", 2, columns, { "COLUMN_ID" } },
        { { "Table" }, "Constraints", 2,
            "SELECT CONSTRAINT_NAME, TABLE_NAME, CONSTRAINT_TYPE, R_CONSTRAINT_NAME, "
            "SEARCH_CONDITION FROM ORA_CONSTRAINTS WHERE TABLE_NAME = ? AND OWNER = ?",
            { "CONSTRAINT_NAME" } },
        { { "Table" }, "ConstraintColumns", 2,
            "SELECT COLUMN_NAME, CONSTRAINT_NAME, TABLE_NAME, POSITION FROM ORA_CONS_COLUMNS "
            "WHERE TABLE_NAME = ? AND CONSTRAINT_NAME = ?",
            { "POSITION" } },
        { { "Table" }, "Indexes", 2,
            "SELECT INDEX_NAME, TABLE_NAME, UNIQUENESS FROM ORA_INDEXES "
            "WHERE TABLE_NAME = ? AND OWNER = ?",
            { "INDEX_NAME" } },
        { { "Table", "Database" }, "IndexColumns", 2,
            "SELECT COLUMN_NAME, INDEX_NAME, TABLE_NAME, COLUMN_POSITION FROM ORA_IND_COLUMNS "
            "WHERE INDEX_NAME = ? AND OWNER = ?",
            { "COLUMN_POSITION" } },
        { { "Table" }, "Triggers", 2, triggers, { "TRIGGER_NAME" } },
        { { "View" }, "Triggers", 2, triggers, { "TRIGGER_NAME" } },
        { { "View" }, "Views", 1,
            "SELECT VIEW_NAME, OWNER, TEXT_LENGTH FROM ORA_VIEWS WHERE OWNER = ?",
            { "VIEW_NAME" } },
        { { "Database" }, "Indexes", 1,
            "SELECT INDEX_NAME, TABLE_NAME, UNIQUENESS FROM ORA_INDEXES WHERE OWNER = ?",
            { "INDEX_NAME" } },
        { { "Database" }, "Triggers", 1,
            "SELECT TRIGGER_NAME, TABLE_NAME, TRIGGERING_EVENT, TRIGGER_TYPE, STATUS "
            "FROM ORA_TRIGGERS WHERE OWNER = ?",
            { "TRIGGER_NAME" } },
        { { "Database" }, "Types", 1,
            "SELECT TYPE_NAME, TYPECODE, ATTRIBUTES FROM ORA_TYPES WHERE OWNER = ?",
            { "TYPE_NAME" } },
        { { "Database" }, "Sequences", 1,
            "SELECT SEQUENCE_NAME, MIN_VALUE, MAX_VALUE, INCREMENT_BY, LAST_NUMBER "
            "FROM ORA_SEQUENCES WHERE OWNER = ?",
            { "SEQUENCE_NAME" } },
        { { "Database" }, "Synonyms", 1,
            "SELECT SYNONYM_NAME, TABLE_OWNER, TABLE_NAME FROM ORA_SYNONYMS WHERE OWNER = ?",
            { "SYNONYM_NAME" } },
        // What the object depends on, and what refers to it.
        { { "Database" }, "Dependencies", 2,
            "SELECT REFERENCED_NAME AS NAME, REFERENCED_TYPE AS TYPE, "
            "REFERENCED_OWNER AS OWNER FROM ORA_DEPENDENCIES WHERE NAME = ? AND OWNER = ?",
            { "NAME" } },
        { { "Database" }, "References", 2,
            "SELECT NAME, TYPE, OWNER FROM ORA_DEPENDENCIES "
            "WHERE REFERENCED_NAME = ? AND REFERENCED_OWNER = ?",
            { "NAME" } },
        { { "Procedure" }, "Procedures", 1, objects("PROCEDURE"), { "OBJECT_NAME" } },
        { { "Procedure" }, "Arguments", 2, arguments, { "POSITION" } },
        { { "Function" }, "Functions", 1, objects("FUNCTION"), { "OBJECT_NAME" } },
        { { "Function" }, "Arguments", 2, arguments, { "POSITION" } },
        { { "Package" }, "Packages", 1, objects("PACKAGE"), { "OBJECT_NAME" } },
        { { "Package" }, "Children", 2,
            "SELECT PROCEDURE_NAME, OBJECT_NAME FROM ORA_PROCEDURES "
            "WHERE OBJECT_NAME = ? AND OWNER = ?",
            { "PROCEDURE_NAME" } },
        { { "Package" }, "Arguments", 3,
            "SELECT ARGUMENT_NAME, OBJECT_NAME AS PROCEDURE_NAME, POSITION, DATA_TYPE, IN_OUT "
            "FROM ORA_ARGUMENTS WHERE OBJECT_NAME = ? AND PACKAGE_NAME = ? AND OWNER = ?",
            { "POSITION" } },
    };
}

// The session serverType of an Oracle login, the same number start() puts in the setup; the
// designer calls refuse a session of any other type.
constexpr int OracleServerType = 3;

// The table designer's single calls, answered from the demo catalogue's
// column list; the statements are written, never run.
void addDesignerCalls(DemoBridge &bridge, SqliteCatalogueService &service)
{
    // Uses the service's own type name, so these methods sit under the same Table service as its
    // catalogue calls.
    const QString tableService = service.serviceType(QStringLiteral("Table"));
    // DataTypes needs an Oracle session but not the login's copy, since the list is fixed.
    bridge.handle(tableService, QStringLiteral("DataTypes"), DemoBridge::Access::Session,
        [](const DemoBridge::Call &call) {
            // A missing session and a session of another server type get the same not-logged-in
            // reply.
            if (!call.session || call.session->serverType != OracleServerType)
                return BridgeDouble::failure(SqliteCatalogueService::notLoggedInMessage());
            return BridgeDouble::success(
                QJsonArray::fromStringList(OracleDesignerDdl::dataTypes()));
        });
    // CreateTable and AlterTable share one body. Each pass captures `create` and `method` by
    // value, so each handler keeps its own; `service` is captured by reference.
    for (const bool create : { true, false }) {
        const QString method
            = create ? QStringLiteral("CreateTable") : QStringLiteral("AlterTable");
        bridge.handle(tableService, method, DemoBridge::Access::Session,
            [&service, create, method](const DemoBridge::Call &call) {
                if (!call.session || call.session->serverType != OracleServerType)
                    return BridgeDouble::failure(SqliteCatalogueService::notLoggedInMessage());
                const QJsonArray parameters = call.parameters();
                // Expects [token, table, owner, column table], e.g. [token, "EMPLOYEES", "HR",
                // {...}], with the column table as a JSON object.
                if (parameters.size() != 4 || !parameters.at(3).isObject())
                    return BridgeDouble::failure(
                        QStringLiteral("%1 takes the table, the owner and the column table after "
                                       "the token.")
                            .arg(method));
                // The names are trimmed, then compared as sent, case included, with SQLite's =, so
                // "employees" finds no rows and counts as a missing table.
                const QString table = parameters.at(1).toString().trimmed();
                const QString owner = parameters.at(2).toString().trimmed();
                if (table.isEmpty() || owner.isEmpty())
                    return BridgeDouble::failure(
                        QStringLiteral("%1: the table and its owner are needed.").arg(method));
                QString error;
                // An empty list refuses the call with whatever posted() left in error.
                const QList<DesignedColumn> wanted = DesignedTable::posted(
                    parameters.at(3).toObject(), OracleDesignerDdl::cells(), &error);
                if (wanted.isEmpty())
                    return BridgeDouble::failure(error);
                // Fetched only after the posted table is checked, so a malformed request fails
                // before the login's copy is touched; a missing copy answers with the error
                // loginCopy() gives.
                SqliteLoginCopy *copy = service.loginCopy(call, &error);
                if (!copy)
                    return BridgeDouble::failure(error);
                QSqlQuery query(copy->database());
                // Reads the table's present columns in COLUMN_ID order from the login's own copy;
                // owner and table are bound, so neither becomes SQL text.
                query.prepare(QStringLiteral(
                    "SELECT COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION, DATA_SCALE, "
                    "NULLABLE, ISPRIMARYKEY, DATA_DEFAULT FROM ORA_COLUMNS "
                    "WHERE OWNER = ? AND TABLE_NAME = ? ORDER BY COLUMN_ID"));
                query.addBindValue(owner);
                query.addBindValue(table);
                if (!query.exec())
                    return BridgeDouble::failure(query.lastError().databaseText());
                QList<DesignedColumn> current;
                // A NULL length, precision or scale reads as 0, a NULL default reads as empty, and
                // the 'Y' flags become true. For example, SALARY becomes NUMBER, 22, 8, 2,
                // nullable, not a key, and HIRE_DATE keeps the default SYSDATE.
                while (query.next()) {
                    DesignedColumn column;
                    column.name = query.value(0).toString();
                    column.type = query.value(1).toString();
                    column.length = query.value(2).toInt();
                    column.precision = query.value(3).toInt();
                    column.scale = query.value(4).toInt();
                    column.nullable = query.value(5).toString() == QLatin1String("Y");
                    column.primaryKey = query.value(6).toString() == QLatin1String("Y");
                    column.defaultValue = query.value(7).toString();
                    current << column;
                }
                // No stored column means no such table for that owner, and both branches decide
                // existence that way; creating over an existing name is refused.
                if (create) {
                    if (!current.isEmpty())
                        return BridgeDouble::failure(QStringLiteral(
                            "ORA-00955: name is already used by an existing object"));
                    return BridgeDouble::success(
                        { OracleDesignerDdl::createTable(owner, table, wanted) });
                }
                // Altering a table with no stored column is refused.
                if (current.isEmpty())
                    return BridgeDouble::failure(
                        QStringLiteral("ORA-00942: table or view does not exist"));
                // Passes the stored columns as current and the posted ones as wanted, so the
                // statement takes the table from the catalogue's form to the designer's.
                return BridgeDouble::success(
                    { OracleDesignerDdl::alterTable(owner, table, current, wanted) });
            });
    }
}

} // namespace

// *note is written on both paths, so it must not be null. The designer calls are added only when
// the catalogue built; otherwise nullptr is returned and no designer handler is registered.
std::unique_ptr<DemoService> OracleDemoService::start(DemoBridge &bridge, QString *note)
{
    SqliteCatalogueService::Setup setup;
    setup.serverType = 3;
    setup.module = QStringLiteral("Oracle");
    setup.statements = statements();
    setup.catalogues = catalogues();
    setup.browseParameters = 2;
    // The column the script statement below selects from ORA_SOURCE.
    setup.scriptColumn = QStringLiteral("QUERY");
    // Reads name, owner and entity from the first three parameters and needs an exact TYPE match,
    // e.g. EMP_DEPT_FK is found only as REF_CONSTRAINT. On either failure it returns an empty
    // string with *error set. A missing row names the object, type and owner, e.g. object "EMP" of
    // type VIEW not found in schema "HR".
    setup.script = [](const QJsonArray &parameters, QSqlQuery &query, QString *error) {
        const QString name = parameters.at(0).toString();
        const QString owner = parameters.at(1).toString();
        const QString entity = parameters.at(2).toString();
        query.prepare(QStringLiteral(
            "SELECT QUERY FROM ORA_SOURCE WHERE NAME = ? AND OWNER = ? AND TYPE = ?"));
        query.addBindValue(name);
        query.addBindValue(owner);
        query.addBindValue(entity);
        if (!query.exec()) {
            *error = query.lastError().databaseText();
            return QString();
        }
        if (!query.next()) {
            *error = QStringLiteral("ORA-31603: object \"%1\" of type %2 not found in schema "
                                    "\"%3\"")
                         .arg(name, entity, owner);
            return QString();
        }
        return query.value(0).toString();
    };
    auto service = std::make_unique<SqliteCatalogueService>(bridge, setup);
    if (!service->isReady()) {
        *note = QStringLiteral("no Oracle demo catalogue (%1)").arg(service->errorString());
        return nullptr;
    }
    // Registered only after the service is built and ready, because the handlers keep a reference
    // to it.
    addDesignerCalls(bridge, *service);
    *note = QStringLiteral("Oracle: the demo catalogue of the user HR, on SQLite");
    return service;
}
