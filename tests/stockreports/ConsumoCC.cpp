/*
 * Builds a small consumption ledger on top of the base fixture: it files the products under
 * classes and groups, gives the cost centres their business units, then records January entries
 * followed by February exits and returns. The keys the database hands back are kept in members, so
 * later steps and the tests can refer to the rows by them. The order matters: classes and groups
 * must have their keys before products point at them, and goods come in before they go out.
 */
#include "ConsumoCC.h"

ConsumoCC::ConsumoCC()
{
    // The key is read back through RETURNING instead of being assumed, because the products are
    // linked by it further down.
    const auto classe = [&](const char *nome, const char *agrupamento, const char *reduzido, const char *desp) {
        return zelva(QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME, AGRUPAMENTO, CODREDUZIDO, CODREDUZIDODESP) "
                                    "VALUES (0, :N, :A, :R, :D) RETURNING CLASSE"),
                     {{QStringLiteral("N"), QString::fromLatin1(nome)},
                      {QStringLiteral("A"), QString::fromLatin1(agrupamento)},
                      {QStringLiteral("R"), QString::fromLatin1(reduzido)},
                      {QStringLiteral("D"), QString::fromLatin1(desp)}})
            .toInt();
    };
    medicamentos = classe("MEDICAMENTOS", "72000001", "1101", "3301");
    materiais = classe("MATERIAIS", "72000000", "1102", "");
    const auto grupo = [&](const char *nome) {
        return zelva(QStringLiteral("INSERT INTO GRUPO1 (A_GRUPO, A_NOME) VALUES (0, :N) RETURNING A_GRUPO"),
                     {{QStringLiteral("N"), QString::fromLatin1(nome)}})
            .toInt();
    };
    antibioticos = grupo("ANTIBIOTICOS");
    analgesicos = grupo("ANALGESICOS");
    // Unlike the classes and groups, the sub-group rows are given fixed keys, so that key and code
    // can be made to disagree on purpose.
    const auto subgrupo = [&](int chave, int vinculo, int codigo, const char *nome) {
        zelva(QStringLiteral("INSERT INTO GRUPO2 (A_GRUPO, A_VINCULO, CODIGOANT, A_NOME) VALUES (:K, :V, :C, :N)"),
              {{QStringLiteral("K"), chave},
               {QStringLiteral("V"), vinculo},
               {QStringLiteral("C"), codigo},
               {QStringLiteral("N"), QString::fromLatin1(nome)}});
    };
    // key 1 is another group's sub-group: code 1 of ANTIBIOTICOS is the row of key 2
    subgrupo(1, analgesicos, 2, "XAROPES");
    subgrupo(2, antibioticos, 1, "PENICILINAS");
    subgrupo(3, analgesicos, 1, "GOTAS");
    const auto poe = [&](int p, int tipo, int g, int sub) {
        zelva(QStringLiteral("UPDATE PRODUTOS SET TIPO = :T, GRUPO = :G, SUBGRUPO = :S WHERE NUMERO = :P"),
              {{QStringLiteral("T"), tipo}, {QStringLiteral("G"), g}, {QStringLiteral("S"), sub}, {QStringLiteral("P"), p}});
    };
    // The last argument is a sub-group code that only has meaning inside its group: code 1 under
    // ANTIBIOTICOS is the row of key 2, while code 1 under ANALGESICOS is the row of key 3. A join
    // on the key alone would put all three products in XAROPES.
    poe(amoxicilina, medicamentos, antibioticos, 1);
    poe(buscopan, medicamentos, analgesicos, 1);
    poe(dipirona, materiais, analgesicos, 1);
    zelva(QStringLiteral("UPDATE PRODUTOS SET ANTIBIOTICO = 'S' WHERE NUMERO = :P"), {{QStringLiteral("P"), amoxicilina}});

    zelva(QStringLiteral("INSERT INTO UNIDADENEGOCIO (CODIGO, NOME) VALUES (1, 'HOSPITAL')"));
    zelva(QStringLiteral("INSERT INTO UNIDADENEGOCIO (CODIGO, NOME) VALUES (2, 'AMBULATORIO')"));
    cc2 = zelva(QStringLiteral("INSERT INTO CCUSTO (CCUSTO, A_NOME, UNIDADENEGOCIO) VALUES (0, 'CENTRO CIRURGICO', 1) "
                               "RETURNING CCUSTO"))
              .toInt();
    cc3 = zelva(QStringLiteral("INSERT INTO CCUSTO (CCUSTO, A_NOME, UNIDADENEGOCIO) VALUES (0, 'PEDIATRIA', 2) "
                               "RETURNING CCUSTO"))
              .toInt();
    // The base fixture's own cost centre joins unit 1, which then holds two centres against one in
    // unit 2.
    zelva(QStringLiteral("UPDATE CCUSTO SET UNIDADENEGOCIO = 1 WHERE CCUSTO = :C"), {{QStringLiteral("C"), cc}});

    entrada(amoxicilina, {2026, 1, 10}, "100", "2");
    entrada(amoxicilina, {2026, 1, 10}, "20", "2", "1", 2);
    entrada(buscopan, {2026, 1, 10}, "50", "3");
    entrada(dipirona, {2026, 1, 10}, "40", "1,5");

    saida(amoxicilina, {2026, 2, 3}, "10");
    para(cc2, saida(amoxicilina, {2026, 2, 4}, "5"));
    para(cc3, saida(amoxicilina, {2026, 2, 5}, "4", 2, cps));
    saida(buscopan, {2026, 2, 6}, "2");
    para(cc2, saida(dipirona, {2026, 2, 7}, "3"));
    saida(dipirona, {2026, 2, 8}, "1", 1, 0, 0, "9");
    devolucao(amoxicilina, {2026, 2, 10}, "1");
    // More comes back than went out, 3 against 2, so buscopan's net consumption for the month is
    // minus 1.
    devolucao(buscopan, {2026, 2, 11}, "3");

    ambiente.dados->w_NumFarmacia = 1;
    tabela = std::make_unique<TTabFiltroZelva>(*ambiente.sgbd);
}

// Moves an exit that is already recorded to another cost centre; it takes the key that saida
// returns, so the two calls can be nested.
void ConsumoCC::para(int custo, int codsaida)
{
    zelva(QStringLiteral("UPDATE SAIDA1 SET CCUSTO = :C WHERE CODSAIDA = :S"),
          {{QStringLiteral("C"), custo}, {QStringLiteral("S"), codsaida}});
}
