#include "stockreports/TRelacaoSaidasQuant.h"

#include "stockreports/TRelacaoSaidas.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "report/DataBand.h"

TRelacaoSaidasQuant::TRelacaoSaidasQuant(Transaction &TransZelva, TDados *dados)
    : Saida1(TransZelva), Saida2(TransZelva), m_saidas(Saida1), m_itens(Saida2), m_mobilia(*this, dados)
{
    EstoqueAtual = [dados] { return dados ? dados->w_NumFarmacia : 0; };
    Configuracao = [] { return ContextoSistema::atual().IniConfig(); };

    Saida1.setObjectName(QStringLiteral("Saida1"));
    Saida1.setReadOnly(true);
    Saida1.selectSql() = {QStringLiteral("SELECT Saida1.CODSAIDA, Saida1.PEDIDO, Saida1.CCUSTO, Saida1.DATA, Saida1.HORA, "
                            "Saida1.CODIGOINT, Ccusto.A_NOME, Ccusto.CCUSTO, Saida1.TIPOSAIDA"),
                          QStringLiteral("FROM SAIDA1 Saida1"), QStringLiteral("LEFT JOIN CCUSTO Ccusto ON  (Saida1.CCUSTO = Ccusto.CCUSTO)  "),
                          QStringLiteral("WHERE SAIDA1.CODSAIDA = 0"), QStringLiteral("ORDER BY Saida1.DATA, Saida1.HORA")};
    Saida2.setObjectName(QStringLiteral("Saida2"));
    Saida2.setReadOnly(true);
    Saida2.selectSql() = {QStringLiteral("SELECT Saida2.CODIGOMM, Produtos.A_NOME, Saida2.QUANTIDADE"), QStringLiteral("FROM SAIDA2 Saida2"),
                          QStringLiteral("LEFT JOIN PRODUTOS Produtos  ON  (Produtos.NUMERO = Saida2.CODIGOMM )  "),
                          QStringLiteral("WHERE Saida2.CODSAIDA = :CODSAIDA"), QStringLiteral("and (saida2.codigomm is not null)"),
                          // the lines in the order they were typed
                          QStringLiteral("ORDER BY Saida2.SEQUENCIA")};
    Saida2.setMaster(&Saida1);

    font.pointSize = 7;
    title = w_Titulo;
    ReportBand &titulo = m_mobilia.Titulo(w_Titulo);
    titulo.label(QString(), {0, titulo.height, 120, 4}).named(QStringLiteral("Numero")).bold();
    titulo.height += 5;
    auto antes = titulo.beforePrint;
    titulo.beforePrint = [this, antes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        for (const auto &[nome, texto] : {std::pair{"w_Titulo", &w_Titulo}, {"w_DataInicial", &w_DataInicial},
                                          {"w_DataFinal", &w_DataFinal}, {"Numero", &Numero}})
            if (ReportElement *e = b.element(QString::fromUtf8(nome)))
                e->text = *texto;
    };

    struct Coluna {
        const char *titulo, *campo, *formato;
        double x, largura;
        bool direita;
        // the heading over the cost centre spans its code and its name
        double larguraTitulo = 0;
    };
    const Coluna saida[] = {{"Número", "CODSAIDA", "", 0, 16, true},      {"Pedido", "PEDIDO", "", 17, 16, true},
                            {"Data", "DATA", "dd/mm/yy", 35, 14, false},  {"Hora", "HORA", "hh:nn", 50, 10, false},
                            {"Centro de Custo", "CCUSTO", "", 61, 12, false, 86}, {"", "A_NOME", "", 74, 73, false},
                            {"Prontuário", "CODIGOINT", "", 148, 20, true}, {"Tipo", "TIPOSAIDA", "", 172, 12, false}};
    ReportBand &cab = columnHeader(5);
    cab.name = QStringLiteral("Titulo1");
    m_mobilia.ColoreComCorRelatorio(cab);
    for (const Coluna &c : saida) {
        if (!*c.titulo)
            continue;
        ReportElement &t = cab.label(QString::fromUtf8(c.titulo), {c.x, 0.5, c.larguraTitulo > 0 ? c.larguraTitulo : c.largura, 4}).bold();
        if (c.direita)
            t.alignRight();
    }
    TRelacaoSaidas::LinhaDepartamentos(cab, w_Depto1, w_Depto2);

    DataBand &corpo = detail(&m_saidas, 5);
    corpo.band().name = QStringLiteral("Detalhe");
    for (const Coluna &c : saida) {
        ReportElement &f = corpo.band().field(QString::fromUtf8(c.campo), {c.x, 0.5, c.largura, 4}).format(QString::fromUtf8(c.formato));
        if (c.direita)
            f.alignRight();
    }
    DataBand &itens = corpo.addSubDetail(&m_itens, 4);
    itens.band().name = QStringLiteral("QRSubDetail1");
    itens.band().field(QStringLiteral("CODIGOMM"), {17, 0, 16, 4}).alignRight();
    itens.band().field(QStringLiteral("A_NOME"), {35, 0, 110, 4});
    itens.band().field(QStringLiteral("QUANTIDADE"), {148, 0, 20, 4}).format(QStringLiteral("#,##0.00")).alignRight();
    m_mobilia.Rodape(QStringLiteral("RelacaoSaidasQuant"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        const int estoque = EstoqueAtual ? EstoqueAtual() : 0;
        const IniFile *ini = Configuracao ? Configuracao() : nullptr;
        Numero = QString::number(estoque) + QStringLiteral("-")
                 + (ini ? ini->readString(QStringLiteral("estoque"), QStringLiteral("estoque") + QString::number(estoque)).trimmed() : QString());
        Saida2.close();
        Saida1.close();
        Saida1.open();
    };
    afterPrint = [this](Report &) {
        Saida2.close();
        Saida1.close();
    };
}

TRelacaoSaidasQuant::~TRelacaoSaidasQuant() = default;
