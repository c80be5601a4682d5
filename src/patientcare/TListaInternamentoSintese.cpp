#include "patientcare/TListaInternamentoSintese.h"

#include "core/Parametros.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"

namespace {

QString data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString hora(const QVariant &v)
{
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("HH:mm"));
    const QDateTime t = v.toDateTime();
    return t.isValid() ? t.time().toString(QStringLiteral("HH:mm")) : QString();
}

} // namespace

TListaInternamentoSintese::TListaInternamentoSintese(Transaction &fatura, TDados *dados)
    : m_fatura(fatura), m_dados(dados), m_mobilia(*this, dados),
      m_internamentos({QStringLiteral("INDICE"), QStringLiteral("A_DATAFAT"), QStringLiteral("ORDEM"),
                       QStringLiteral("HORA"), QStringLiteral("MATRICULA"), QStringLiteral("CODIGOCPS"),
                       QStringLiteral("PACIENTE"), QStringLiteral("PROFISSIONAL"), QStringLiteral("CONVENIO"),
                       QStringLiteral("PLANO"), QStringLiteral("CID"), QStringLiteral("USUARIO"), QStringLiteral("PER"),
                       QStringLiteral("ALALEITO"), QStringLiteral("AUTORIZA"), QStringLiteral("SAIDA"),
                       QStringLiteral("HORASAIDA"), QStringLiteral("MOTIVO")}),
      m_movimentos({QStringLiteral("INDICE"), QStringLiteral("ALA"), QStringLiteral("LEITO"), QStringLiteral("DATA"),
                    QStringLiteral("HORA"), QStringLiteral("DATAFIM"), QStringLiteral("HORAFIM"),
                    QStringLiteral("PERMANENCIA"), QStringLiteral("DESTAQUE")})
{
    Agora = [] { return QDateTime::currentDateTime(); };
    m_movimentos.setFilter([this](const MemoryRowSource &t, int linha) {
        return t.at(linha, 0) == m_internamentos.value(QStringLiteral("INDICE"));
    });
    monta();
    beforePrint = [this](Report &) { calcula(); };
}

void TListaInternamentoSintese::calcula()
{
    element(QStringLiteral("w_DataInicial"))->text = data(data1);
    element(QStringLiteral("w_DataFinal"))->text = data(data2);
    const bool neonatal = LeParametroEmpresa(QStringLiteral("pediatriaparaneonatal")) == u"S";
    for (const char *nome : {"qlNeoNatal", "qdNeoNatal"})
        element(QLatin1String(nome))->visible = neonatal;
    m_internamentos.clear();
    m_movimentos.clear();
    SintesePermanencia sintese;
    m_resultado = sintese.Calcula(m_fatura, data1, data2, Agora());
    int indice = 0;
    for (const auto &i : m_resultado.internamentos) {
        m_internamentos.addRow({indice, i.admissao, i.ordem, hora(i.hora), i.matricula, i.atendimento, i.nomePaciente,
                                i.profissional, i.convenio, i.plano, i.cid, i.usuario, i.dias, i.alaLeito, i.autoriza,
                                data(i.saida), hora(i.horaSaida), i.motivo});
        for (const auto &m : i.movimentos)
            m_movimentos.addRow({indice, m.ala, m.leito, data(m.data), hora(m.hora), data(m.dataFim), hora(m.horaFim),
                                 m.permanencia, m.destaque});
        ++indice;
    }
}

void TListaInternamentoSintese::monta()
{
    title = QStringLiteral("Relatório do Quandel");
    page.paper = PaperSize::A4;
    page.orientation = PageOrientation::Landscape;
    page.margins = QMarginsF(8, 8, 8, 12);
    font.pointSize = 7;
    printIfEmpty = false;
    const double w = page.contentRect().width();

    ReportBand &cabecalho = pageHeader(0);
    double y = m_mobilia.BlocoEmpresa(cabecalho, QStringLiteral("Listagem de Internamentos (Permanência)"));
    cabecalho.label(QStringLiteral("Data:"), {0, y, 10, 4}).bold();
    cabecalho.label(QStringLiteral("de"), {11, y, 5, 4});
    cabecalho.label(QString(), {16, y, 18, 4}).named(QStringLiteral("w_DataInicial"));
    cabecalho.label(QStringLiteral("até"), {35, y, 6, 4});
    cabecalho.label(QString(), {41, y, 18, 4}).named(QStringLiteral("w_DataFinal"));
    cabecalho.height = y + 6;

    const struct {
        const char *titulo, *campo;
        double x, largura;
    } colunas[] = {{"Ordem", "ORDEM", 0, 10},          {"Horário", "HORA", 11, 10},
                   {"Matricula/CNS", "MATRICULA", 22, 24}, {"C.P.S.", "CODIGOCPS", 47, 14},
                   {"Nome do Paciente", "PACIENTE", 62, 55}, {"Profissional", "PROFISSIONAL", 118, 40},
                   {"Convênio", "CONVENIO", 159, 25}, {"Tipo", "PLANO", 185, 7},
                   {"CID", "CID", 193, 9},              {"Usuário", "USUARIO", 203, 20},
                   {"Perm.", "PER", 224, 9},            {"Ala / Leito", "ALALEITO", 234, 28},
                   {"Aut/AIH", "AUTORIZA", 263, 18}};
    ReportBand &titulos = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(titulos);
    for (const auto &c : colunas)
        titulos.label(QString::fromUtf8(c.titulo), {c.x, 1, c.largura, 4}).bold();

    DataBand &lista = detail(&m_internamentos, 5);
    ReportGroup &dia = lista.addGroup(QStringLiteral("A_DATAFAT"), 6);
    dia.header().label(QStringLiteral("Data do Internamento:"), {0, 1, 35, 4}).bold();
    dia.header().field(QStringLiteral("A_DATAFAT"), {35, 1, 20, 4}).bold();
    for (const auto &c : colunas) {
        ReportElement &e = lista.band().field(QLatin1String(c.campo), {c.x, 0.5, c.largura, 4});
        if (QLatin1String(c.campo) == u"PER")
            e.named(QStringLiteral("w_Per")).alignRight();
    }

    DataBand &movs = lista.addSubDetail(&m_movimentos, 4);
    ReportBand &cab = movs.header(9);
    const struct {
        const char *texto;
        double x, y, largura;
    } rotulos[] = {{"Ala", 22, 4.5, 40},      {"Leito", 63, 4.5, 25},   {"Entrada", 89, 0.5, 30},
                   {"Data", 89, 4.5, 16},     {"Hora", 106, 4.5, 12},   {"Saída", 120, 0.5, 30},
                   {"Data", 120, 4.5, 16},    {"Hora", 137, 4.5, 12},   {"Permanência", 151, 4.5, 20},
                   {"Saida em", 180, 0.5, 14}, {"às", 214, 0.5, 5},     {"Saida por", 180, 4.5, 14}};
    for (const auto &r : rotulos)
        cab.label(QString::fromUtf8(r.texto), {r.x, r.y, r.largura, 4}).bold();
    cab.expression([this](const PrintContext &) { return m_internamentos.value(QStringLiteral("SAIDA")); },
                   {195, 0.5, 18, 4});
    cab.expression([this](const PrintContext &) { return m_internamentos.value(QStringLiteral("HORASAIDA")); },
                   {220, 0.5, 12, 4});
    cab.expression([this](const PrintContext &) { return m_internamentos.value(QStringLiteral("MOTIVO")); },
                   {195, 4.5, 40, 4});
    ReportBand &mov = movs.band();
    ReportElement &ala = mov.field(QStringLiteral("ALA"), {22, 0, 40, 4});
    mov.beforePrint = [&ala, this](ReportBand &, bool &) {
        ala.color = m_movimentos.value(QStringLiteral("DESTAQUE")).toBool() ? QColor(Qt::red) : QColor(Qt::black);
    };
    mov.field(QStringLiteral("LEITO"), {63, 0, 25, 4});
    mov.field(QStringLiteral("DATA"), {89, 0, 16, 4});
    mov.field(QStringLiteral("HORA"), {106, 0, 12, 4});
    mov.field(QStringLiteral("DATAFIM"), {120, 0, 16, 4});
    mov.field(QStringLiteral("HORAFIM"), {137, 0, 12, 4});
    mov.field(QStringLiteral("PERMANENCIA"), {151, 0, 15, 4}).alignRight();
    movs.printIfEmpty = true;

    ReportBand &soma = summary(40);
    const struct {
        const char *rotulo, *nome;
        double x, y;
    } totais[] = {{"Total de Internamentos Clinicos:", "qdClinicos", 0, 2},
                  {"Cirúrgicos:", "qdCirurgicos", 0, 6},
                  {"Obstetricos:", "qdObstetricos", 0, 10},
                  {"Pediatricos:", "qdPediatricos", 0, 14},
                  {"NeoNatal:", "qdNeoNatal", 0, 18},
                  {"Média Permanência", "qdMedia", 0, 22},
                  {"Pacientes readmissáo prazo 30 dd", "qdReadmissao", 0, 26}};
    for (const auto &t : totais) {
        ReportElement &r = soma.label(QString::fromUtf8(t.rotulo), {t.x, t.y, 50, 4});
        if (QLatin1String(t.nome) == u"qdNeoNatal")
            r.named(QStringLiteral("qlNeoNatal"));
        soma.label(QString(), {t.x + 50, t.y, 15, 4}).bold().named(QLatin1String(t.nome));
    }
    soma.label(QString(), {80, 2, 80, 36}).wrap().named(QStringLiteral("ListaAlas"));
    soma.label(QString(), {165, 2, w - 165, 36}).wrap().named(QStringLiteral("ListaUti"));
    soma.beforePrint = [this](ReportBand &, bool &) {
        const auto poe = [this](const char *nome, const QString &texto) { element(QLatin1String(nome))->text = texto; };
        const SintesePermanencia::Resultado &r = m_resultado;
        poe("qdClinicos", QString::number(r.clinicos));
        poe("qdCirurgicos", QString::number(r.cirurgicos));
        poe("qdObstetricos", QString::number(r.obstetricos));
        poe("qdPediatricos", QString::number(r.pediatricos));
        poe("qdNeoNatal", QString::number(r.neonatal));
        poe("qdMedia", r.MediaPermanencia());
        poe("qdReadmissao", QString::number(r.readmissoes));
        poe("ListaAlas", r.LinhasAlas().join(u'\n'));
        poe("ListaUti", r.LinhasUti().join(u'\n'));
    };
    m_mobilia.Rodape(QStringLiteral("ListaInternamentoSintese"), MobiliaRelatorio::CorRodape::CorRelatorio);
}
