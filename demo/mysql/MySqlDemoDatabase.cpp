/*
 * Builds the SQL that sets up the demo MariaDB database and its accounts, plus a large generated
 * query over it. The no-argument statements() takes credentials from the standard demo data and
 * hands them to the two-argument overload. That overload returns the statements in the order they
 * must run: the database, then its three tables, their sample rows, a view, a procedure, a
 * function and a trigger, then the login account with its grants, and last a reporting account
 * that authenticates through the Unix socket. wideQuery() builds a SELECT of ten computed columns
 * over a sequence table in the database name() returns.
 */
#include "demo/mysql/MySqlDemoDatabase.h"

#include "demo/bridge/DemoData.h"
#include "demo/mysql/MySqlNames.h"

QStringList MySqlDemoDatabase::statements()
{
    // The first server of type 1 supplies the account; 1 is the same number the service uses for
    // MySQL sessions, so a MySQL login in the demo data matches the account created here.
    for (const DemoData::Server &server : DemoData::standard().servers) {
        if (server.type == 1)
            return statements(server.user, server.password);
    }
    // With no MySQL server in the demo data, the account is "demo" with no password.
    return statements(QStringLiteral("demo"), QString());
}

QStringList MySqlDemoDatabase::statements(const QString &user, const QString &password)
{
    // Every CREATE USER and GRANT below uses this one account text, so the user name passes
    // through MySqlNames::quoteText once and is never spliced in raw.
    const QString account = MySqlNames::quoteText(user) + QStringLiteral("@'localhost'");
    // Order matters. The orders rows name customers 1–6 and products 1–5, the ids AUTO_INCREMENT
    // hands out in insert order on fresh tables. The trigger is created after those rows, so the
    // sample orders do not lower the listed stock: Keyboard stays at 120, not 118. The GRANTs need
    // the user created just before them.
    return {
        QStringLiteral("CREATE DATABASE demo CHARACTER SET utf8mb4"),
        QStringLiteral("CREATE TABLE demo.customers ("
                       "id INT AUTO_INCREMENT PRIMARY KEY, "
                       "name VARCHAR(100) NOT NULL, "
                       "city VARCHAR(60), "
                       "email VARCHAR(120), "
                       "created DATE NOT NULL, "
                       "UNIQUE KEY ux_customers_email (email), "
                       "KEY ix_customers_city (city)) COMMENT 'People who order'"),
        QStringLiteral("CREATE TABLE demo.products ("
                       "id INT AUTO_INCREMENT PRIMARY KEY, "
                       "name VARCHAR(100) NOT NULL, "
                       "price DECIMAL(10,2) NOT NULL, "
                       "stock INT NOT NULL DEFAULT 0, "
                       "CONSTRAINT chk_products_price CHECK (price >= 0))"),
        QStringLiteral("CREATE TABLE demo.orders ("
                       "id INT AUTO_INCREMENT PRIMARY KEY, "
                       "customer_id INT NOT NULL, "
                       "product_id INT NOT NULL, "
                       "quantity INT NOT NULL, "
                       "ordered DATETIME NOT NULL, "
                       "KEY ix_orders_ordered (ordered), "
                       "CONSTRAINT fk_orders_customer FOREIGN KEY (customer_id) "
                       "REFERENCES demo.customers (id), "
                       "CONSTRAINT fk_orders_product FOREIGN KEY (product_id) "
                       "REFERENCES demo.products (id), "
                       "CONSTRAINT chk_orders_quantity CHECK (quantity > 0))"),
        QStringLiteral("INSERT INTO demo.customers (name, city, email, created) VALUES "
                       "('Ada Lovelace', 'London', 'ada@example.com', '2023-01-05'), "
                       "('Grace Hopper', 'New York', 'grace@example.com', '2023-02-11'), "
                       "('Alan Turing', 'Manchester', 'alan@example.com', '2023-03-23'), "
                       "('Hedy Lamarr', 'Vienna', 'hedy@example.com', '2023-04-30'), "
                       "('Émilie du Châtelet', 'Paris', 'emilie@example.com', '2023-05-17'), "
                       "('Katherine Johnson', 'Hampton', NULL, '2023-06-02')"),
        QStringLiteral("INSERT INTO demo.products (name, price, stock) VALUES "
                       "('Keyboard', 49.90, 120), ('Mouse', 19.99, 300), "
                       "('Monitor', 189.00, 35), ('Laptop stand', 34.50, 80), "
                       "('USB cable', 4.99, 1000)"),
        QStringLiteral(
            "INSERT INTO demo.orders (customer_id, product_id, quantity, ordered) VALUES "
            "(1, 1, 1, '2024-01-10 09:30:00'), (1, 2, 2, '2024-01-10 09:31:00'), "
            "(2, 3, 2, '2024-02-01 14:00:00'), (3, 5, 10, '2024-02-14 11:15:00'), "
            "(4, 4, 1, '2024-03-03 16:45:00'), (5, 1, 1, '2024-03-20 10:05:00'), "
            "(6, 2, 3, '2024-04-01 08:00:00')"),
        QStringLiteral("CREATE VIEW demo.order_totals AS "
                       "SELECT o.id AS order_id, c.name AS customer, p.name AS product, "
                       "o.quantity, o.quantity * p.price AS total, o.ordered "
                       "FROM demo.orders o "
                       "JOIN demo.customers c ON c.id = o.customer_id "
                       "JOIN demo.products p ON p.id = o.product_id"),
        QStringLiteral("CREATE PROCEDURE demo.add_customer("
                       "IN p_name VARCHAR(100), IN p_city VARCHAR(60), IN p_email VARCHAR(120)) "
                       "MODIFIES SQL DATA COMMENT 'Adds a customer and answers its id' "
                       "BEGIN "
                       "INSERT INTO demo.customers (name, city, email, created) "
                       "VALUES (p_name, p_city, p_email, CURRENT_DATE); "
                       "SELECT LAST_INSERT_ID() AS id; "
                       "END"),
        QStringLiteral("CREATE FUNCTION demo.order_total(p_order INT) RETURNS DECIMAL(12,2) "
                       "READS SQL DATA COMMENT 'The total of one order' "
                       "RETURN (SELECT o.quantity * p.price FROM demo.orders o "
                       "JOIN demo.products p ON p.id = o.product_id WHERE o.id = p_order)"),
        QStringLiteral("CREATE TRIGGER demo.orders_take_stock AFTER INSERT ON demo.orders "
                       "FOR EACH ROW UPDATE demo.products SET stock = stock - NEW.quantity "
                       "WHERE id = NEW.product_id"),
        QStringLiteral("CREATE USER %1 IDENTIFIED BY %2")
            .arg(account, MySqlNames::quoteText(password)),
        // What the MySQL screens and the query studio need, and no more:
        // every right on the tables, views, routines and triggers of every
        // database, no right on the server itself (no FILE, SHUTDOWN,
        // PROCESS, SUPER, CREATE USER) and none to grant. The server's own
        // databases are read only: a database's rights are those of its
        // most specific grant, so theirs stand in place of `%`'s. Script
        // reads the definitions of their views (mysql.user, sys's).
        QStringLiteral("GRANT SHOW DATABASES ON *.* TO %1").arg(account),
        QStringLiteral("GRANT ALL PRIVILEGES ON `%`.* TO %1").arg(account),
        QStringLiteral("GRANT SELECT, SHOW VIEW ON mysql.* TO %1").arg(account),
        QStringLiteral("GRANT SELECT, SHOW VIEW ON sys.* TO %1").arg(account),
        QStringLiteral("GRANT SELECT ON performance_schema.* TO %1").arg(account),
        QStringLiteral("CREATE USER 'reporting'@'localhost' IDENTIFIED VIA unix_socket"),
        QStringLiteral("GRANT SELECT ON demo.* TO 'reporting'@'localhost'"),
    };
}

// Clamps rows to at least 1, so the table named always exists in the sequence's form: rows 0 or -3
// give seq_1_to_1, and rows 5000 gives seq_1_to_5000.
QString MySqlDemoDatabase::wideQuery(int rows)
{
    // Each column derives from seq alone. For seq 30, quantity is 210, city is "City 30", day is
    // 2024-01-31, even is 1, digit is NULL (every tenth row), and code is C-000030.
    return QStringLiteral(
        "SELECT seq AS id, seq * 7 % 1000 AS quantity, seq / 100 AS amount, "
        "CONCAT('Customer ', seq) AS name, CONCAT('City ', seq % 97) AS city, "
        "DATE '2024-01-01' + INTERVAL seq % 366 DAY AS day, seq % 2 = 0 AS even, "
        "seq % 100 AS bucket, IF(seq % 10 = 0, NULL, seq % 10) AS digit, "
        "CONCAT('C-', LPAD(seq, 6, '0')) AS code "
        "FROM %1.seq_1_to_%2")
        .arg(name())
        .arg(qMax(rows, 1));
}
