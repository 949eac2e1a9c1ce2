/*
 * Produces the SQL text that sets up the PostgreSQL demo. The server statements make the login
 * role, a second role named reporting, and the database. The database statements then make the
 * shop's objects and rows. A generated query is also offered for measuring. The no-argument
 * overloads take the login from the first DemoData server whose type matches this file's constant,
 * falling back to fixed values when there is none. The lists only make sense run in their given
 * order, since later statements use objects made by earlier ones.
 */
#include "demo/postgresql/PostgreSqlDemoDatabase.h"

#include "demo/bridge/DemoData.h"

namespace {

// The server type that demoServer looks for in the demo data.
constexpr int PostgreSqlType = 4;

// Wraps a name in double quotes and doubles any quote inside, so a user name with spaces or quotes
// stays one name in CREATE ROLE, CREATE DATABASE and SET ROLE.
QString identifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Wraps the text in single quotes and doubles any quote inside. It is used for the password, which
// CREATE ROLE takes as a string literal.
QString literal(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The demo data is built once, on the first call, and kept for the life of the process, so the
// returned pointer stays valid. The first matching server wins, and nullptr means there is none.
const DemoData::Server *demoServer()
{
    static const DemoData data = DemoData::standard();
    for (const DemoData::Server &server : data.servers) {
        if (server.type == PostgreSqlType)
            return &server;
    }
    return nullptr;
}

} // namespace

QStringList PostgreSqlDemoDatabase::serverStatements()
{
    const DemoData::Server *server = demoServer();
    // Without a matching demo server, the fixed fallback login is used, so the statements still
    // form a complete set.
    return serverStatements(server ? server->user : QStringLiteral("demo"),
        server ? server->password : QStringLiteral("postgresql-demo"));
}

QStringList PostgreSqlDemoDatabase::serverStatements(const QString &user, const QString &password)
{
    // The login gets CREATEDB and is made the owner of the demo database. reporting is made
    // without a password, and the database statements grant it read access at their end.
    return {
        QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB PASSWORD %2")
            .arg(identifier(user), literal(password)),
        QStringLiteral("CREATE ROLE reporting LOGIN PASSWORD NULL"),
        QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(identifier(name()), identifier(user)),
    };
}

QStringList PostgreSqlDemoDatabase::statements()
{
    const DemoData::Server *server = demoServer();
    return statements(server ? server->user : QStringLiteral("demo"));
}

// Takes only the user name: it goes into SET ROLE, and no password is needed because these
// statements run on the administrator's own session.
QStringList PostgreSqlDemoDatabase::statements(const QString &user)
{
    // SET ROLE makes every object below owned by the login, and RESET ROLE hands the session back
    // at the end. The order matters: the domain precedes customers, and customers and products
    // precede orders and its foreign keys. Serial ids start at 1, so the orders name customers 1
    // to 6 and products 1 to 5 in insertion order. The trigger exists before the orders are
    // inserted, so product 1 ordered twice with quantity 1 ends with stock 120 - 2 = 118. The
    // grants come last, after every table exists.
    return {
        QStringLiteral("SET ROLE %1").arg(identifier(user)),
        QStringLiteral("CREATE SCHEMA sales"),
        QStringLiteral("CREATE DOMAIN public.email AS varchar(120) "
                       "CONSTRAINT email_has_at CHECK (VALUE LIKE '%_@_%')"),
        QStringLiteral("CREATE SEQUENCE public.invoice_numbers START 1000"),
        QStringLiteral("CREATE TABLE public.customers ("
                       "id serial PRIMARY KEY, "
                       "name varchar(100) NOT NULL, "
                       "city varchar(60), "
                       "email public.email UNIQUE, "
                       "created date NOT NULL DEFAULT CURRENT_DATE)"),
        QStringLiteral("COMMENT ON TABLE public.customers IS 'People who order'"),
        QStringLiteral("CREATE INDEX ix_customers_city ON public.customers (city)"),
        QStringLiteral("CREATE TABLE public.products ("
                       "id serial PRIMARY KEY, "
                       "name varchar(100) NOT NULL, "
                       "price numeric(10,2) NOT NULL CONSTRAINT chk_products_price "
                       "CHECK (price >= 0), "
                       "stock integer NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE public.orders ("
                       "id serial PRIMARY KEY, "
                       "customer_id integer NOT NULL CONSTRAINT fk_orders_customer "
                       "REFERENCES public.customers (id), "
                       "product_id integer NOT NULL CONSTRAINT fk_orders_product "
                       "REFERENCES public.products (id), "
                       "quantity integer NOT NULL CONSTRAINT chk_orders_quantity "
                       "CHECK (quantity > 0), "
                       "ordered timestamp NOT NULL)"),
        QStringLiteral("CREATE INDEX ix_orders_ordered ON public.orders (ordered, customer_id)"),
        QStringLiteral("INSERT INTO public.customers (name, city, email, created) VALUES "
                       "('Ada Lovelace', 'London', 'ada@example.com', '2023-01-05'), "
                       "('Grace Hopper', 'New York', 'grace@example.com', '2023-02-11'), "
                       "('Alan Turing', 'Manchester', 'alan@example.com', '2023-03-23'), "
                       "('Hedy Lamarr', 'Vienna', 'hedy@example.com', '2023-04-30'), "
                       "('Émilie du Châtelet', 'Paris', 'emilie@example.com', '2023-05-17'), "
                       "('Katherine Johnson', 'Hampton', NULL, '2023-06-02')"),
        QStringLiteral("INSERT INTO public.products (name, price, stock) VALUES "
                       "('Keyboard', 49.90, 120), ('Mouse', 19.99, 300), "
                       "('Monitor', 189.00, 35), ('Laptop stand', 34.50, 80), "
                       "('USB cable', 4.99, 1000)"),
        QStringLiteral("CREATE FUNCTION public.take_stock() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$BEGIN UPDATE public.products SET stock = stock - NEW.quantity "
                       "WHERE id = NEW.product_id; RETURN NEW; END$$"),
        QStringLiteral("CREATE TRIGGER orders_take_stock AFTER INSERT ON public.orders "
                       "FOR EACH ROW EXECUTE FUNCTION public.take_stock()"),
        QStringLiteral(
            "INSERT INTO public.orders (customer_id, product_id, quantity, ordered) VALUES "
            "(1, 1, 1, '2024-01-10 09:30:00'), (1, 2, 2, '2024-01-10 09:31:00'), "
            "(2, 3, 2, '2024-02-01 14:00:00'), (3, 5, 10, '2024-02-14 11:15:00'), "
            "(4, 4, 1, '2024-03-03 16:45:00'), (5, 1, 1, '2024-03-20 10:05:00'), "
            "(6, 2, 3, '2024-04-01 08:00:00')"),
        QStringLiteral("CREATE VIEW public.order_totals AS "
                       "SELECT o.id AS order_id, c.name AS customer, p.name AS product, "
                       "o.quantity, o.quantity * p.price AS total, o.ordered "
                       "FROM public.orders o "
                       "JOIN public.customers c ON c.id = o.customer_id "
                       "JOIN public.products p ON p.id = o.product_id"),
        QStringLiteral("CREATE FUNCTION public.order_total(p_order integer) RETURNS numeric "
                       "LANGUAGE sql STABLE AS "
                       "$$SELECT o.quantity * p.price FROM public.orders o "
                       "JOIN public.products p ON p.id = o.product_id WHERE o.id = p_order$$"),
        QStringLiteral("CREATE RULE products_keep AS ON DELETE TO public.products "
                       "WHERE OLD.stock > 0 DO INSTEAD NOTHING"),
        QStringLiteral("CREATE TABLE sales.targets (region text PRIMARY KEY, amount numeric)"),
        QStringLiteral("INSERT INTO sales.targets VALUES ('North', 12000.50), ('South', 9800)"),
        QStringLiteral("GRANT USAGE ON SCHEMA public, sales TO reporting"),
        QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public, sales TO reporting"),
        QStringLiteral("RESET ROLE"),
    };
}

// Generates its rows with generate_series, so it needs no table. A count below 1 is raised to 1,
// so 0 gives one row. Every column is derived from n: for n = 10, quantity is 70, amount is 0.10,
// city is City 10, digit is NULL (as on every tenth row) and code is C-000010.
QString PostgreSqlDemoDatabase::wideQuery(int rows)
{
    return QStringLiteral(
        "SELECT n AS id, n * 7 % 1000 AS quantity, (n / 100.0)::numeric(12,2) AS amount, "
        "'Customer ' || n AS name, 'City ' || n % 97 AS city, "
        "DATE '2024-01-01' + n % 366 AS day, n % 2 = 0 AS even, "
        "n % 100 AS bucket, CASE WHEN n % 10 = 0 THEN NULL ELSE n % 10 END AS digit, "
        "'C-' || lpad(n::text, 6, '0') AS code "
        "FROM generate_series(1, %1) AS n")
        .arg(qMax(rows, 1));
}
