#include "stockreports/RelatorioBalancoCC.h"

#include "core/FuncoesTexto.h"
#include "core/Parametros.h"
#include "data/Query.h"

#include <algorithm>
#include <stdexcept>

const QString RelatorioBalancoCC::CabecalhoTexto =
    QStringLiteral("Centro de Custo¬Classe¬Grupo¬Código¬Produto¬Medida¬QuantSaida¬CustoUniSaida¬TotalSaida¬"
                   "QuantDevolucao¬CustoDevolucao¬TotalDevolucao¬QuantTotal¬CustoTotal¬Total");

RelatorioBalancoCC::RelatorioBalancoCC(Transaction &TransZelva, TDados *dados, const QString &titulo,
                                       const QString &modo, std::span<const char *const> consulta,
                                       std::span<const char *const> calculadas)
    : Produtos(TransZelva), w_Titulo(titulo), QRLabel27(modo), Custos(TransZelva), m_mobilia(*this, dados)
{
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    Parametro = [](const QString &nome) { return LeParametroEmpresa(nome); };
    for (const auto lista : {consulta, calculadas})
        for (const char *c : lista)
            m_linhas.addColumn(QString::fromLatin1(c));
}

void RelatorioBalancoCC::montaTitulo()
{
    title = w_Titulo.trimmed();
    page.orientation = PageOrientation::Landscape;
    font.pointSize = 6.5;
    ReportBand &titulo = m_mobilia.Titulo(w_Titulo);
    m_mobilia.LinhaIntervalo(titulo, titulo.height, QStringLiteral("Centro de Custo:"), QStringLiteral("x_Classe1"),
                             QStringLiteral("x_Classe2"), 0, 22);
    titulo.height += 5;
    auto antes = titulo.beforePrint;
    titulo.beforePrint = [this, antes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        for (const auto &[nome, texto] : {std::pair{QStringLiteral("w_Titulo"), &w_Titulo},
                                          {QStringLiteral("w_DataInicial"), &w_DataInicial},
                                          {QStringLiteral("w_DataFinal"), &w_DataFinal},
                                          {QStringLiteral("x_Classe1"), &x_Classe1},
                                          {QStringLiteral("x_Classe2"), &x_Classe2}})
            if (ReportElement *e = b.element(nome))
                e->text = *texto;
    };
}

QString RelatorioBalancoCC::parametro(const QString &nome) const
{
    return Parametro ? Parametro(nome).trimmed() : QString();
}

void RelatorioBalancoCC::iniciaRun()
{
    QRMemoStatus.clear();
    ExibirProdNegativo = parametro(QStringLiteral("ExibirProdNegativoBCC")) == u"S";
    RelCodPublico = parametro(QStringLiteral("RelCodPublico"));
    m_stok = Produtos.params().byName(QStringLiteral("stok")).value().toString().trimmed();
    Texto.Inicia();
    if (!Produtos.active())
        Produtos.open();
}

QDate RelatorioBalancoCC::dataDe(const QString &texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw std::invalid_argument(QStringLiteral("'%1' não é uma data válida").arg(texto).toStdString());
    return d;
}

std::vector<QVariantList> RelatorioBalancoCC::leLinhas(std::span<const char *const> colunas, int largura)
{
    std::vector<const Field *> campos;
    for (const char *c : colunas)
        campos.push_back(Produtos.findField(QString::fromLatin1(c)));
    std::vector<QVariantList> linhas;
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        QVariantList v;
        v.reserve(largura);
        for (const Field *f : campos)
            v << (f ? f->value() : QVariant());
        v.resize(largura);
        linhas.push_back(std::move(v));
    }
    return linhas;
}

QString RelatorioBalancoCC::unidade(int produto, const QString &juncao)
{
    Query q(Produtos.transaction());
    q.setSql(QStringLiteral("Select Unidade, Nome from medidas ") + juncao
             + QStringLiteral(" where produtos.numero = :codigomm"));
    q.setParam(QStringLiteral("codigomm"), produto);
    q.open();
    return q.eof() ? QString() : q.fieldByName("NOME").asString().trimmed();
}

QString RelatorioBalancoCC::descProduto(const QVariant &codPublico, const QString &produto) const
{
    return RelCodPublico == u"S"
               ? QStringLiteral(" - ") + CompletaDireita(codPublico.toString(), 9) + QStringLiteral(" - ") + produto
               : produto;
}

RelatorioBalancoCC::Figuras RelatorioBalancoCC::figuras(int produto, double saida, double devolucao,
                                                        const QString &modoLiquido, bool liquidoSemNegativo)
{
    const QString modo = QRLabel27.trimmed();
    const CustosProdutoCC::Custo &c = Custos.De(produto);
    Figuras f;
    f.cmu = c.cmu;
    f.cmudev = c.cmudev;
    f.totalDev = devolucao * f.cmudev;
    f.totalSaida = saida * f.cmu;
    if (modo == modoLiquido) {
        f.consQtde = saida - devolucao;
        f.totalCons = f.totalSaida - f.totalDev;
        if (liquidoSemNegativo)
            f.totalCons = std::max(0.0, f.totalCons);
        f.cmuTotal = f.consQtde > 0 ? f.totalCons / f.consQtde : 0;
    } else {
        if (modo == u"Saldo") {
            f.consQtde = c.saldo;
            f.cmuTotal = c.custoFinal;
        }
        f.totalCons = f.consQtde * f.cmuTotal;
    }
    f.vermelho = PrecoVenda && saida > 0 && f.cmu == 0;
    if (saida == 0)
        f.cmu = 0;
    if (devolucao == 0)
        f.cmudev = 0;
    return f;
}

QString RelatorioBalancoCC::linhaNegativa(const QString &prefixo, const QVariant &codigo, const QString &produto,
                                          const QString &custo, double saida, double devolucao, double consumo,
                                          const QString &legendaConsumo)
{
    return prefixo + CompletaDireita(codigo.toString(), 13) + QStringLiteral(" Desc.= ") + produto.left(30)
           + QStringLiteral(" CC = ") + CompletaDireita(custo.left(15), 15) + QStringLiteral(" QtdSaida = ")
           + ExportaRelatorioTxt::Campo(saida) + QStringLiteral(" QtdDev. = ") + ExportaRelatorioTxt::Campo(devolucao)
           + legendaConsumo + ExportaRelatorioTxt::Campo(consumo);
}
