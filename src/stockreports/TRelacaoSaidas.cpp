#include "stockreports/TRelacaoSaidas.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Query.h"

#include <QSet>

namespace {

// Attendances whose patients one query reads; the numbers are whole numbers written in
// decimal, so no text reaches the statement.
constexpr int PacientesPorConsulta = 500;

} // namespace

TRelacaoSaidas::TRelacaoSaidas(Transaction &TransZelva, Transaction &TransFatura, TDados *dados)
    : Saida1(TransZelva), Saida2(TransZelva), m_fatura(TransFatura),
      m_saidas({QStringLiteral("CODSAIDA"), QStringLiteral("PEDIDO"), QStringLiteral("CCUSTO"), QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("CODIGOINT"), QStringLiteral("A_NOME"),
                QStringLiteral("PACIENTE"), QStringLiteral("TOTAL")}),
      m_itens({QStringLiteral("CODSAIDA"), QStringLiteral("CODIGOMM"), QStringLiteral("DESCRICAO"), QStringLiteral("QUANTIDADE"), QStringLiteral("CMU"), QStringLiteral("TOTALPRODUTO"),
               QStringLiteral("INDICE")}),
      m_mobilia(*this, dados)
{
    Parametro = [](const QString &nome) { return LeParametroEmpresa(nome); };
    EstoqueAtual = [dados] { return dados ? dados->w_NumFarmacia : 0; };
    Configuracao = [] { return ContextoSistema::atual().IniConfig(); };

    Saida1.setObjectName(QStringLiteral("Saida1"));
    Saida1.setReadOnly(true);
    Saida1.selectSql() = {
        QStringLiteral("SELECT Saida1.CODSAIDA, Saida1.PEDIDO, Saida1.CCUSTO, Saida1.DATA, Saida1.HORA, Saida1.CODIGOINT, "
          "Ccusto.A_NOME, Ccusto.CCUSTO"),
        QStringLiteral("FROM SAIDA1 Saida1"), QStringLiteral("INNER JOIN CCUSTO Ccusto ON  (Saida1.CCUSTO = Ccusto.CCUSTO)  "),
        QStringLiteral("WHERE SAIDA1.CODSAIDA = 1"), QStringLiteral("ORDER BY Saida1.DATA, Saida1.HORA")};
    // The items of all the exits at once: line 5 takes the exits' condition at each run.
    Saida2.setObjectName(QStringLiteral("Saida2"));
    Saida2.setReadOnly(true);
    Saida2.selectSql() = {
        QStringLiteral("SELECT Saida2.CODSAIDA, Saida2.CODIGOMM, Produtos.A_NOME, Produtos.CODPUBLICO, Saida2.QUANTIDADE, "
          "Classes.INDICE"),
        QStringLiteral("FROM SAIDA2 Saida2"),
        QStringLiteral("INNER JOIN SAIDA1 Saida1 ON (Saida1.CODSAIDA = Saida2.CODSAIDA)"),
        QStringLiteral("LEFT JOIN PRODUTOS Produtos  ON  (Produtos.NUMERO = Saida2.CODIGOMM )  "),
        QStringLiteral("LEFT JOIN CLASSES Classes  ON  ( Classes.CLASSE = Produtos.TIPO )  "),
        QStringLiteral("WHERE SAIDA1.CODSAIDA = 1"),
        QStringLiteral(" and (saida2.codigomm is not null)"),
        QStringLiteral("ORDER BY Saida2.CODSAIDA, Saida2.SEQUENCIA")};

    m_fonteItens = std::make_unique<LinhasDoMestre>(m_itens, QStringLiteral("CODSAIDA"), m_saidas, QStringLiteral("CODSAIDA"));

    font.pointSize = 7;
    title = w_Titulo;
    ReportBand &titulo = m_mobilia.Titulo(w_Titulo);
    titulo.label(QString(), {120, titulo.height - 5, 70, 4}).named(QStringLiteral("Numero")).alignRight().bold();
    auto antes = titulo.beforePrint;
    titulo.beforePrint = [this, antes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        for (const auto &[nome, texto] : {std::pair{"w_Titulo", &w_Titulo}, {"w_DataInicial", &w_DataInicial},
                                          {"w_DataFinal", &w_DataFinal}, {"Numero", &Numero}})
            if (ReportElement *e = b.element(QString::fromUtf8(nome)))
                e->text = *texto;
    };

    ReportBand &cab = columnHeader(5);
    cab.name = QStringLiteral("Titulo1");
    m_mobilia.ColoreComCorRelatorio(cab);
    struct Coluna {
        const char *titulo, *campo, *formato;
        double x, largura;
        bool direita;
    };
    const Coluna saida[] = {{"Número", "CODSAIDA", "", 0, 16, true},   {"Pedido", "PEDIDO", "", 17, 16, true},
                            {"Data", "DATA", "dd/mm/yy", 35, 14, false}, {"Hora", "HORA", "hh:nn", 50, 10, false},
                            {"Centro de Custo", "A_NOME", "", 61, 55, false},
                            {"Prontuário", "CODIGOINT", "", 117, 18, true}, {"", "PACIENTE", "", 137, 53, false}};
    for (const Coluna &c : saida) {
        ReportElement &t = cab.label(QString::fromUtf8(c.titulo), {c.x, 0.5, c.largura, 4}).bold();
        if (c.direita)
            t.alignRight();
    }
    LinhaDepartamentos(cab, w_Depto1, w_Depto2);

    DataBand &corpo = detail(&m_saidas, 5);
    corpo.band().name = QStringLiteral("Detalhe");
    ReportGroup &data = corpo.addGroup(QStringLiteral("DATA"), 6);
    data.name = QStringLiteral("GrupoData");
    data.header().label(QStringLiteral("Data:"), {0, 1, 10, 4}).bold();
    data.header().field(QStringLiteral("DATA"), {10, 1, 20, 4}).format(QStringLiteral("dd/mm/yyyy")).bold();
    ReportBand &subTotal = data.footer(6);
    subTotal.name = QStringLiteral("QRBand2");
    subTotal.label(QStringLiteral("Sub Total:"), {140, 1, 22, 4}).bold();
    subTotal.sum(QStringLiteral("TOTAL"), {162, 1, 28, 4}).format(QStringLiteral("#,##0.00")).alignRight().bold();

    ReportGroup &porSaida = corpo.addGroup(QStringLiteral("CODSAIDA"), 0);
    porSaida.name = QStringLiteral("QRGroup1");
    ReportBand &totalSaida = porSaida.footer(5);
    totalSaida.name = QStringLiteral("TotalporSaida");
    totalSaida.label(QStringLiteral("Total por Saída"), {137, 0.5, 25, 4});
    totalSaida.field(QStringLiteral("TOTAL"), {162, 0.5, 28, 4}).format(QStringLiteral("#,##0.00")).alignRight();

    for (const Coluna &c : saida) {
        ReportElement &f = corpo.band().field(QString::fromUtf8(c.campo), {c.x, 0.5, c.largura, 4}).format(QString::fromUtf8(c.formato));
        if (c.direita)
            f.alignRight();
    }

    DataBand &itens = corpo.addSubDetail(m_fonteItens.get(), 4);
    itens.band().name = QStringLiteral("QRSubDetail1");
    ReportBand &cabItens = itens.header(4);
    cabItens.name = QStringLiteral("ChildBand1");
    const Coluna item[] = {{"Codigo", "CODIGOMM", "", 8, 16, true},
                           {"Descrição do Produto", "DESCRICAO", "", 26, 100, false},
                           {"Quant.", "QUANTIDADE", "#,##0.00", 127, 18, true},
                           {"Custo", "CMU", "0.0000", 146, 20, true},
                           {"Total", "TOTALPRODUTO", "0.00", 167, 23, true}};
    for (const Coluna &c : item) {
        ReportElement &t = cabItens.label(QString::fromUtf8(c.titulo), {c.x, 0, c.largura, 4}).bold();
        ReportElement &f = itens.band().field(QString::fromUtf8(c.campo), {c.x, 0, c.largura, 4}).format(QString::fromUtf8(c.formato));
        if (c.direita)
            t.alignRight(), f.alignRight();
    }

    ReportBand &fim = summary(7);
    fim.name = QStringLiteral("QRBand1");
    fim.label(QStringLiteral("Total:"), {140, 1.5, 22, 4}).bold();
    fim.sum(QStringLiteral("TOTAL"), {162, 1.5, 28, 4}).format(QStringLiteral("#,##0.00")).alignRight().bold();
    m_mobilia.Rodape(QStringLiteral("RelacaoSaidas"), MobiliaRelatorio::CorRodape::CorRelatorio);
    Bandas(false, false);

    beforePrint = [this](Report &) {
        const int estoque = EstoqueAtual ? EstoqueAtual() : 0;
        const IniFile *ini = Configuracao ? Configuracao() : nullptr;
        Numero = QString::number(estoque) + QStringLiteral("-")
                 + (ini ? ini->readString(QStringLiteral("estoque"), QStringLiteral("estoque") + QString::number(estoque)) : QString());
        matmedCpsSUS = Parametro ? Parametro(QStringLiteral("matmedCpsSUS")).trimmed() : QString();
        m_estoqueCusto = matmedCpsSUS == u"S" ? 1 : estoque;
        m_periodoCusto1 = w_DataInicial;
        m_periodoCusto2 = w_DataFinal + QStringLiteral(" 23:59");
        m_custos.clear();
        ChamadasCusto = 0;
        std::vector<QVariantList> saidas = leSaidas();
        const QHash<qint64, Decimal> totais = leItens();
        const QHash<qint64, QString> pacientes = lePacientes(saidas);
        m_saidas.clear();
        const int colInt = m_saidas.indexOf(QStringLiteral("CODIGOINT")), colPac = m_saidas.indexOf(QStringLiteral("PACIENTE")),
                  colTotal = m_saidas.indexOf(QStringLiteral("TOTAL"));
        for (QVariantList &l : saidas) {
            const qint64 atendimento = l[colInt].toLongLong();
            if (pacientes.contains(atendimento))
                l[colPac] = pacientes.value(atendimento);
            l[colTotal] = QVariant::fromValue(totais.value(l[0].toLongLong()));
            m_saidas.addRow(l);
        }
    };
    // The next run reads everything again.
    afterPrint = [this](Report &) {
        Saida1.close();
        Saida2.close();
        m_cmu.reset();
    };
}

TRelacaoSaidas::~TRelacaoSaidas() = default;

void TRelacaoSaidas::Bandas(bool resumo, bool totalPorSaida)
{
    wTotalPorSaida = totalPorSaida;
    DataBand &corpo = detail();
    corpo.subDetails().front()->enabled = !resumo && !totalPorSaida;
    corpo.groups().front()->footerBand()->visible = !resumo;
    summary().visible = !resumo;
    corpo.groups().back()->footerBand()->visible = totalPorSaida;
}

void TRelacaoSaidas::LinhaDepartamentos(ReportBand &cabecalho, const QString &depto1, const QString &depto2)
{
    ReportBand &deptos = cabecalho.child(5);
    deptos.label(QStringLiteral("Departamento:"), {0, 0.5, 22, 4});
    deptos.label(QString(), {22, 0.5, 70, 4}).named(QStringLiteral("w_Depto1"));
    deptos.label(QStringLiteral("Até Departamento:"), {94, 0.5, 28, 4});
    deptos.label(QString(), {122, 0.5, 68, 4}).named(QStringLiteral("w_Depto2"));
    deptos.beforePrint = [&depto1, &depto2](ReportBand &b, bool &) {
        b.element(QStringLiteral("w_Depto1"))->text = depto1;
        b.element(QStringLiteral("w_Depto2"))->text = depto2;
    };
}

QString TRelacaoSaidas::Descricao(const QString &nome, const QString &codigoPublico)
{
    const QString codigo = codigoPublico.trimmed();
    if (codigo.isEmpty() || codigo.startsWith(u'.') || codigo.startsWith(QStringLiteral("XXXX")))
        return nome.trimmed();
    return nome.trimmed() + QStringLiteral(" (") + codigo + QStringLiteral(")");
}

std::vector<QVariantList> TRelacaoSaidas::leSaidas()
{
    std::vector<QVariantList> saidas;
    Saida1.close();
    Saida1.open();
    for (Saida1.first(); !Saida1.eof(); Saida1.next())
        saidas.push_back({Saida1.fieldByName("CODSAIDA").value(), Saida1.fieldByName("PEDIDO").value(),
                          Saida1.fieldByName("CCUSTO").value(), Saida1.fieldByName("DATA").value(),
                          Saida1.fieldByName("HORA").value(), Saida1.fieldByName("CODIGOINT").value(),
                          Saida1.fieldByName("A_NOME").value(), QVariant(), QVariant()});
    return saidas;
}

QHash<qint64, Decimal> TRelacaoSaidas::leItens()
{
    m_itens.clear();
    QStringList sql = Saida2.selectSql();
    if (sql.size() > 5)
        sql[5] = Saida1.selectSql().value(3);
    Query q(Saida2.transaction());
    q.setSql(sql.join(u'\n'));
    QHash<qint64, Decimal> totais;
    for (q.open(); !q.eof(); q.next()) {
        const qint64 saida = q.fieldByName("CODSAIDA").value().toLongLong();
        const qint64 produto = q.fieldByName("CODIGOMM").value().toLongLong();
        const Decimal quantidade = q.fieldByName("QUANTIDADE").asDecimal();
        const std::optional<Decimal> cmu = custo(produto);
        QVariant total;
        if (cmu) {
            const Decimal t = quantidade * *cmu;
            total = QVariant::fromValue(t);
            totais[saida] += t;
        }
        m_itens.addRow({saida, produto,
                        Descricao(q.fieldByName("A_NOME").asString(), q.fieldByName("CODPUBLICO").asString()),
                        QVariant::fromValue(quantidade), cmu ? QVariant::fromValue(*cmu) : QVariant(), total,
                        q.fieldByName("INDICE").value()});
    }
    m_fonteItens->indexa();
    return totais;
}

std::optional<Decimal> TRelacaoSaidas::custo(qint64 produto)
{
    const auto it = m_custos.constFind(produto);
    if (it != m_custos.constEnd())
        return *it;
    ++ChamadasCusto;
    // prepared once per run and run again for each product
    if (!m_cmu) {
        m_cmu = std::make_unique<Query>(Saida2.transaction());
        m_cmu->setSql(QStringLiteral("select * from produtocmu (:produto,:data1,:data2, :stok)"));
    }
    Query &q = *m_cmu;
    q.close();
    q.setParam(QStringLiteral("produto"), produto);
    q.setParam(QStringLiteral("data1"), m_periodoCusto1);
    q.setParam(QStringLiteral("data2"), m_periodoCusto2);
    q.setParam(QStringLiteral("stok"), m_estoqueCusto);
    q.open();
    std::optional<Decimal> c;
    if (!q.eof()) {
        const Field &f = q.fieldByName(matmedCpsSUS == u"S" ? QStringLiteral("CUSTOE") : QStringLiteral("CUSTOS"));
        if (!f.isNull())
            c = f.asDecimal();
    }
    q.close();
    m_custos.insert(produto, c);
    return c;
}

QHash<qint64, QString> TRelacaoSaidas::lePacientes(const std::vector<QVariantList> &saidas)
{
    const int colInt = m_saidas.indexOf(QStringLiteral("CODIGOINT"));
    QList<qint64> atendimentos;
    QSet<qint64> vistos;
    for (const QVariantList &l : saidas) {
        const qint64 a = l[colInt].toLongLong();
        if (a > 0 && !vistos.contains(a)) {
            vistos.insert(a);
            atendimentos << a;
        }
    }
    QHash<qint64, QString> nomes;
    for (qsizetype i = 0; i < atendimentos.size(); i += PacientesPorConsulta) {
        QStringList numeros;
        for (qsizetype j = i; j < std::min(atendimentos.size(), i + PacientesPorConsulta); ++j)
            numeros << QString::number(atendimentos[j]);
        Query q(m_fatura);
        q.setSql(QStringLiteral("select cps1.codigocps, paciente.a_nome paciente from cps1 "
                   "left join paciente on cps1.codigopac=paciente.codigopac where cps1.codigocps in (")
                 + numeros.join(u',') + u')');
        for (q.open(); !q.eof(); q.next())
            nomes.insert(q.fieldByName("CODIGOCPS").value().toLongLong(), q.fieldByName("PACIENTE").asString());
    }
    return nomes;
}
