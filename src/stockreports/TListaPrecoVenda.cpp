#include "stockreports/TListaPrecoVenda.h"

#include "data/FieldType.h"
#include "stockreports/FormatoCatalogo.h"

TListaPrecoVenda::TListaPrecoVenda(Transaction &trZelva, TDados *dados)
    : ListagemPorClasse(
          trZelva, dados, QStringLiteral("Listagem de Produtos - Classe"),
          {QStringLiteral("SELECT Produtos.NUMERO, Produtos.precovenda, Produtos.A_NOME, Produtos.TIPO, Produtos.GRUPO, "
                          "Produtos.SUBGRUPO, Classes.NOME AS NOMECLASSE, Grupo1.A_NOME AS NOMEGRUPO, Grupo2.A_NOME as "
                          "NOMESUBGRUPO"),
           QStringLiteral("FROM PRODUTOS Produtos"),
           QStringLiteral("LEFT JOIN CLASSES Classes ON  (Produtos.TIPO = Classes.CLASSE)"),
           QStringLiteral("LEFT JOIN GRUPO1 Grupo1  ON  (Produtos.GRUPO = Grupo1.A_GRUPO)"),
           QStringLiteral("LEFT JOIN GRUPO2 Grupo2  ON  ( (Produtos.GRUPO = Grupo2.a_vinculo ) AND ( Produtos.SUBGRUPO = "
                          "Grupo2.CODIGOANT ) )"),
           QString(), QString(),
           QStringLiteral("ORDER BY Classes.CLASSE, Grupo1.A_NOME, Grupo2.A_NOME, Produtos.A_NOME"),
           QStringLiteral("ASC")},
          QStringLiteral("PRECOVENDA"),
          [](const QVariant &v) -> QVariant { return v.isValid() ? FormatoCatalogo::Valor(Convert::toDecimal(v)) : QString(); })
{
    ReportBand &colunas = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(colunas);
    colunas.label(QStringLiteral("Produto"), {12, 1, 16, 4}).bold();
    colunas.label(QStringLiteral("Descrição"), {30, 1, 125, 4}).bold();
    colunas.label(QStringLiteral("Preço de Venda"), {160, 1, 30, 4}).bold().alignRight();
    ReportBand &linha = detail().band();
    linha.field(QStringLiteral("NUMERO"), {12, 0.25, 16, 4}).alignRight();
    linha.field(QStringLiteral("A_NOME"), {30, 0.25, 125, 4});
    linha.field(QStringLiteral("EXTRA"), {160, 0.25, 30, 4}).alignRight();
}
