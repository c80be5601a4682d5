/*
 * Seeds the stock database with cost centres, product classes and numbered products, then writes
 * stock exits and returns against them as a header row plus item rows. The base constructor runs
 * first and opens the databases, so the inserts here can call `zelva` at once. `saida` and
 * `devolucao` both insert the header, read back its key and hang the item rows on it.
 */
#include "AmbienteAuditoria.h"

AmbienteAuditoria::AmbienteAuditoria()
{
    zelva(QStringLiteral("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO) VALUES (1, 'FARMACIA', 'S')"));
    // Inserted with key 0; the key the database gave is read back through RETURNING, and tests
    // pass it on as `ccusto`.
    uti = zelva(QStringLiteral("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'UTI') RETURNING CCUSTO")).toInt();
    posto = zelva(QStringLiteral("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'POSTO 2') RETURNING CCUSTO")).toInt();
    // Classes take their keys in this order: 1 to 5.
    for (const char *classe : {"('MEDICAMENTOS', '72140011 ')", "('CONTROLADOS', '72140011')", "('DIETAS', '72000002 ')",
                               "('ORTESES', NULL)", "('MATERIAIS', NULL)"})
        zelva(QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME, AGRUPAMENTO) VALUES (0, %1)").arg(QString::fromLatin1(classe).mid(1).chopped(1)));
    // Within this constructor the lambda hides the inherited `produto`: that one lets the database
    // number the product, while this one writes the number given, so the header's constants match
    // the rows.
    const auto produto = [this](int numero, const char *nome, int classe, const char *preco) {
        zelva(QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, PRECOULTCOMPRA) VALUES (:N, :NOME, :T, :P)"),
              {{QStringLiteral("N"), numero},
               {QStringLiteral("NOME"), QString::fromUtf8(nome)},
               {QStringLiteral("T"), classe},
               {QStringLiteral("P"), preco ? QVariant(QString::fromLatin1(preco)) : QVariant()}});
    };
    produto(Dipirona, "DIPIRONA 500MG/ML AMPOLA 2ML INJETAVEL", 1, "1.25");
    produto(Morfina, "MORFINA 10MG/ML", 2, "8.40");
    produto(Dieta, "DIETA ENTERAL 1L", 3, "35.00");
    // The null price becomes SQL NULL, which gives a product of class 1 with no last purchase
    // price.
    produto(Soro, "SORO FISIOLÓGICO 0,9% 500ML", 1, nullptr);
    produto(Seringa, "SERINGA 10ML", 5, "0.35");
    produto(Luva, "LUVA DE PROCEDIMENTO M", 5, "0.20");
}

int AmbienteAuditoria::saida(int cps, int ccusto, const QDateTime &quando, const QList<Item> &itens, int usuario,
                             int pedido)
{
    // The moment is stored twice: split into DATA and HORA, and whole in DATA1. For 2026-03-10
    // 14:30, DATA is 2026-03-10 00:00, HORA is 1899-12-30 14:30 and DATA1 keeps both parts. A
    // `pedido` of 0 is written as NULL.
    const int codigo =
        zelva(QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, STOK, PEDIDO, "
                             "DATA1) VALUES (0, :CC, :DATA, :HORA, :U, 0, :CPS, '1', :PEDIDO, :DATA1) RETURNING CODSAIDA"),
              {{QStringLiteral("CC"), ccusto},
               {QStringLiteral("DATA"), QDateTime(quando.date(), QTime(0, 0))},
               {QStringLiteral("HORA"), QDateTime(QDate(1899, 12, 30), quando.time())},
               {QStringLiteral("U"), usuario},
               {QStringLiteral("CPS"), cps},
               {QStringLiteral("PEDIDO"), pedido ? QVariant(pedido) : QVariant()},
               {QStringLiteral("DATA1"), quando}})
            .toInt();
    // An empty list leaves an exit with no items. An invalid expiry date or an empty barcode goes
    // in as NULL.
    for (const Item &i : itens)
        zelva(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE, VALIDADE, CODIGOBARRA) "
                             "VALUES (0, :S, :P, :Q, :L, :V, :B)"),
              {{QStringLiteral("S"), codigo},
               {QStringLiteral("P"), i.produto},
               {QStringLiteral("Q"), i.quantidade},
               {QStringLiteral("L"), i.lote},
               {QStringLiteral("V"), i.validade.isValid() ? QVariant(QDateTime(i.validade, QTime(0, 0))) : QVariant()},
               {QStringLiteral("B"), i.codigoBarra.isEmpty() ? QVariant() : QVariant(i.codigoBarra)}});
    return codigo;
}

int AmbienteAuditoria::devolucao(int cps, int ccusto, const QDateTime &quando, const QList<Item> &itens)
{
    // Unlike an exit, a return takes no user or ward request: CODIGO is written as 0 and there is
    // no DATA1.
    const int numero =
        zelva(QStringLiteral("INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, STOK) "
                             "VALUES (0, :CC, :DATA, :HORA, 0, 0, :CPS, '1') RETURNING NUMERO"),
              {{QStringLiteral("CC"), ccusto},
               {QStringLiteral("DATA"), QDateTime(quando.date(), QTime(0, 0))},
               {QStringLiteral("HORA"), QDateTime(QDate(1899, 12, 30), quando.time())},
               {QStringLiteral("CPS"), cps}})
            .toInt();
    // NUMERO changes meaning between the tables: in DEV1 it is the return's key, in DEV2 the
    // product's number, and CODDEV links the item to its return. The item's `codigoBarra` is not
    // written here.
    for (const Item &i : itens)
        zelva(QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, LOTE, VALIDADE) "
                             "VALUES (0, :D, :P, :Q, :L, :V)"),
              {{QStringLiteral("D"), numero},
               {QStringLiteral("P"), i.produto},
               {QStringLiteral("Q"), i.quantidade},
               {QStringLiteral("L"), i.lote},
               {QStringLiteral("V"), i.validade.isValid() ? QVariant(QDateTime(i.validade, QTime(0, 0))) : QVariant()}});
    return numero;
}
