/*
 * Prints the internment sheet with its barcode, patient data, clinical texts and signatures. The
 * constructor builds the largest form once, and preenche adapts it before each print: it loads the
 * account, then shows, hides, resizes or recaptions elements according to company parameters and
 * the local configuration. Elements are found by name, so a name in the layout and its use in
 * preenche must change together. Since the form may be printed again, each switch sets both its on
 * and its off state.
 */
#include "patientcare/TFicha_Inter.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "report/ReportElement.h"

TFicha_Inter::TFicha_Inter(TDados *dados) : FichaInternacao(dados, QStringLiteral("Relatório do Quandel"))
{
    const double w = page.contentRect().width();
    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("FICHA DE INTERNAMENTO"), MobiliaRelatorio::LinhaData::Nenhuma);
    ReportBand &cab = titulo.child(16);
    cab.label(QStringLiteral("Data da Internação:"), {0, 1, 32, 4}).bold();
    campo(cab, "data", {32, 1, 22, 4});
    cab.label(QStringLiteral("Hora:"), {55, 1, 10, 4}).bold();
    campo(cab, "hora", {65, 1, 14, 4});
    cab.label(QStringLiteral("Alta:"), {0, 6, 10, 4}).bold();
    cab.label(QStringLiteral("___/___/___"), {10, 6, 22, 4});
    cab.label(QStringLiteral("Hora:"), {55, 6, 10, 4}).bold();
    cab.label(QStringLiteral("    :"), {65, 6, 14, 4});
    campo(cab, "CPS.CODIGOCPS", {85, 1, 25, 5}).bold().fontSize(12);
    cab.label(QStringLiteral("PLANO NÃO REGULAMENTADO"), {0, 11, 60, 4}).fontSize(7);
    // Created empty; preenche gives it the attendance number through the name Barra.
    cab.barcode(BarcodeType::Code128A, QString(), {w - 60, 0.5, 60, 12}).named(QStringLiteral("Barra"));

    ReportBand &corpo = detail(nullptr, 66).band();
    const double c1 = 0, c2 = w / 2;
    linha(corpo, c1, 1, QStringLiteral("Paciente:"), "PAC.A_NOME", 18, w / 2 + 20);
    linha(corpo, w - 50, 1, QStringLiteral(" Prontuário:  "), "PAC.CODIGOPAC", 24, 26);
    linha(corpo, c1, 6, QStringLiteral("Nascimento:"), "PAC.NASC", 20, 24);
    linha(corpo, 46, 6, QStringLiteral("Idade:"), "IDADE", 12, 12);
    linha(corpo, 72, 6, QStringLiteral("Sexo:"), "PAC.SEXO", 10, 10);
    // Named by hand because it is a plain label. preenche looks up the captions made by linha as
    // "Rotulo." plus their key, as in Rotulo.ENDERECO, and this follows the same pattern.
    corpo.label(QStringLiteral("Filiação:"), {c1, 11, 18, 4}).bold().named(QStringLiteral("Rotulo.Filiacao"));
    campo(corpo, "PAC.MAE", {18, 11, 70, 4});
    corpo.label(QStringLiteral("e"), {89, 11, 4, 4}).named(QStringLiteral("Rotulo.e"));
    campo(corpo, "PAC.PAI", {94, 11, 70, 4});
    linha(corpo, c1, 16, QStringLiteral("Telefone:"), "PAC.TELEFONE", 18, 40);
    linha(corpo, c1, 21, QStringLiteral("Endereço:"), "ENDERECO", 18, w - 18);
    linha(corpo, c1, 26, QStringLiteral("Segurado:"), "SEGURADO", 18, w / 2 - 20);
    linha(corpo, c2, 26, QStringLiteral("Convênio:"), "CONV.A_NOME", 18, w / 2 - 18);
    linha(corpo, c1, 31, QStringLiteral("Matrícula:"), "CPS.MATRICULA", 18, 40);
    linha(corpo, c2, 31, QStringLiteral("Guia:"), "CPS.A_GUIA", 12, 30);
    campo(corpo, "ACOMODACAO", {c2 + 44, 31, 40, 4});
    linha(corpo, c1, 36, QStringLiteral("Ala:"), "w_Ala", 10, 60);
    linha(corpo, c2, 36, QStringLiteral("Leito:"), "w_Leito", 12, 40);
    campo(corpo, "DataTrans", {c1, 41, 80, 4});
    linha(corpo, c1, 46, QStringLiteral("Médico Responsável:"), "MEDRESPONSAVEL", 34, w - 34);
    linha(corpo, c1, 51, QStringLiteral("CID:"), "CPS.A_CID", 10, 14);
    campo(corpo, "DIAGNOSTICO", {26, 51, w - 26, 4});
    linha(corpo, c1, 56, QStringLiteral("Tipo Inter.:"), "CPS.TIPOATEND1", 22, 10);
    linha(corpo, 40, 56, QStringLiteral("Tipo Internamento:"), "TIPO_CORPO", 32, 40);

    // The child bands: history, exams, diagnosis and observation, and the evolution.
    const char *const titulos[] = {"Histórico / Exames Físico", nullptr, "Diagnósticos", "Exames Complementares / Evolução"};
    const char *const textos[] = {"CPS.ATENDIMENTO", "CPS.EXAME", "CPS.DIAGNOSTICO", "CPS.EVOLUCAO"};
    ReportBand *pai = &corpo;
    // Each band is the child of the one before it, because pai moves on at the end of every round.
    // m_filho keeps them so that preenche can reach the exam band (1) and the evolution band (3).
    for (int i = 0; i < 4; ++i) {
        ReportBand &b = pai->child(14);
        m_filho[i] = &b;
        double y = 1;
        if (titulos[i]) {
            b.label(QString::fromUtf8(titulos[i]), {0, y, w, 4.5}).bold().named(QStringLiteral("Titulo%1").arg(i + 1));
            y += 5;
        }
        // Caption slots the installations that print the physician's report fill.
        static const char *const chaves[4][3] = {{"S1A", "S1B", "S1C"}, {"S2A"}, {"S3A", "S3B"}, {}};
        // The unused places of a row are null and end the loop, so the fourth band gets no caption
        // slots. Captions stand 50 apart: S1A at 0, S1B at 50, S1C at 100.
        for (int k = 0; k < 3 && chaves[i][k]; ++k)
            campo(b, chaves[i][k], {k * 50.0, y, 48, 4}).bold();
        // Leaves room for the caption slots where there are some. In the first band the title
        // moves y to 6 and the text starts at 10.5; in the second, without a title, it starts at
        // 5.5; in the last, without slots, at 6.
        campo(b, textos[i], {0, y + (i == 3 ? 0 : 4.5), w, 4}).wrap();
        pai = &b;
    }
    ReportBand &f3 = *m_filho[2];
    f3.label(QStringLiteral("x"), {w - 4, 1, 4, 4}).named(QStringLiteral("Rotulo.x"));
    f3.label(QStringLiteral("Observação"), {0, 14, 40, 4.5}).bold().named(QStringLiteral("Rotulo.Observacao"));
    campo(f3, "CPS.TRATAMENTO", {0, 19, w, 4}).wrap();
    campo(f3, "CPS.OBSCPS", {0, 24, w, 4}).wrap();
    // Raised from 14 to take in the observation: its last text starts at 24 and is 4 high.
    f3.height = 29;

    ReportBand &s = summary(38);
    s.line({0, 14, 55, 14});
    s.label(QStringLiteral("Atendente - Assinatura"), {0, 15, 55, 4}).alignCenter();
    s.line({65, 14, 120, 14});
    s.label(QStringLiteral("Paciente - Assinatura"), {65, 15, 55, 4}).alignCenter();
    s.imageField(QString(), {w - 60, 0, 50, 12}).named(QStringLiteral("Assinatura"));
    s.line({w - 60, 14, w, 14});
    campo(s, "MEDICO_NOME", {w - 60, 15, 60, 4}).alignCenter();
    campo(s, "MEDICO_CRM", {w - 60, 19.5, 60, 4}).alignCenter();
    s.label(QStringLiteral("Tipo de Internamento:"), {0, 26, 36, 4}).bold().named(QStringLiteral("Rotulo.TIPO_RESUMO"));
    campo(s, "TIPO_RESUMO", {36, 26, 40, 4});
    s.label(QStringLiteral("Cód.do Proced. Principal"), {0, 31, 40, 4}).bold();
    campo(s, "w_CodPrincipal", {40, 31, 20, 4});
    campo(s, "NOMEPRINCIPAL", {60, 31, w - 60, 4});

    m_mobilia.Rodape(QStringLiteral("xFicha_Inter"));
    beforePrint = [this](Report &) { preenche(); };
}

// Sets up the form for one print. le() comes first because the switches below depend on the
// account's values as well as on the parameters.
void TFicha_Inter::preenche()
{
    le();
    // A name that is not in the layout is passed over in silence, so a misspelt one shows up only
    // as an element that never changes.
    auto visivel = [this](const QString &nome, bool sim) {
        if (ReportElement *e = element(nome))
            e->visible = sim;
    };
    element(QStringLiteral("Barra"))->text = v("CPS.CODIGOCPS");
    // Chooses between two clinical bands: with "S" the exams shrink to nothing and the evolution
    // is shown, otherwise the exams get their 14 back and the evolution is hidden.
    const bool evolucao = parametro("CapaInternaocaoEvolucao") == u"S";
    // The exam band only shrinks: the bands after it hang on it.
    m_filho[1]->height = evolucao ? 0 : 14;
    for (const auto &e : m_filho[1]->elements())
        e->visible = !evolucao;
    m_filho[3]->visible = evolucao;
    // Stays empty when there is no open company row, which counts as any type other than 4.
    QString tipoEmpresa;
    if (m_dados) {
        Dataset &e = m_dados->Empresas();
        if (e.active() && !e.isEmpty())
            tipoEmpresa = e.fieldByName("TIPOEMPRESA").asString().trimmed();
    }
    visivel(QStringLiteral("Rotulo.SEGURADO"), tipoEmpresa != u"4");
    const bool temHistorico = !v("CPS.ATENDIMENTO").trimmed().isEmpty();
    // The simple cover needs both the parameter and a history text; without a history the
    // diagnosis title and the observation caption are kept.
    const bool simples = temHistorico && parametro("CapaInternamentoSimples") == u"S";
    visivel(QStringLiteral("Titulo3"), !simples);
    visivel(QStringLiteral("Rotulo.x"), !simples);
    visivel(QStringLiteral("Rotulo.Observacao"), !simples);
    visivel(QStringLiteral("CPS.ATENDIMENTO"), temHistorico);
    // Any value of ocultadados other than "0" hides the patient's contact and parents. With no
    // context, no configuration or no such entry, they are printed.
    const bool oculta = ContextoSistema::existe() && ContextoSistema::atual().IniConfig()
                        && ContextoSistema::atual().IniConfig()->readString(QStringLiteral("internacao"),
                                                                            QStringLiteral("ocultadados"),
                                                                            QStringLiteral("0")) != u"0";
    for (const char *nome : {"Rotulo.PAC.TELEFONE", "Rotulo.ENDERECO", "Rotulo.Filiacao", "Rotulo.e", "PAC.MAE", "PAC.PAI",
                             "PAC.TELEFONE", "ENDERECO"})
        visivel(QString::fromLatin1(nome), !oculta);
    poe("ENDERECO", v("PAC.ENDERECO") + QStringLiteral(", ") + v("PAC.NUMERO") + QStringLiteral(", ") + v("PAC.BAIRRO")
                        + QStringLiteral(" - ") + v("PAC.CIDADE") + u'/' + v("PAC.UF"));
    const QString tipo = v("CPS.TIPOATEND1").trimmed();
    poe("TIPO_RESUMO", tipoInternacao(tipo, 0));
    // Tests the value just stored, so it must follow the poe above.
    visivel(QStringLiteral("Rotulo.TIPO_RESUMO"), !v("TIPO_RESUMO").isEmpty());
    // Code 2 is an apartment and 3 intensive care. Every other code, including an empty one, is a
    // ward, or "Hospital Dia" where the parameter says so.
    const QString acomodacao = v("CPS.A_TIPO").trimmed();
    poe("ACOMODACAO", acomodacao == u"2"   ? QStringLiteral("Apartamento")
                      : acomodacao == u"3" ? QStringLiteral("U.T.I.")
                      : parametro("enfermariaparahospitaldia") == u"S" ? QStringLiteral("Hospital Dia")
                                                                         : QStringLiteral("Enfermaria"));
    // The record number is printed only where the parameter is "S"; the attendance number and the
    // barcode in the header do not depend on it.
    const bool prontuario = parametro("ExibirCodPacFicha_Inter") == u"S";
    visivel(QStringLiteral("Rotulo.PAC.CODIGOPAC"), prontuario);
    visivel(QStringLiteral("PAC.CODIGOPAC"), prontuario);
    // The physician's report swaps two sets of captions: with "S" the small slots are filled and
    // the band titles emptied, otherwise the reverse.
    const bool relMedico = parametro("CapaInternaocaoRelMedico") == u"S";
    const std::pair<const char *, const char *> rotulos[] = {{"S1A", "História:"}, {"S1B", "Exames Fisico:"},
                                                              {"S1C", "Exames Complementares:"}, {"S2A", "Diagnósticos:"},
                                                              {"S3A", "Evolução:"}, {"S3B", "Tratamentos:"}};
    for (const auto &[chave, rotulo] : rotulos)
        poe(chave, relMedico ? QString::fromUtf8(rotulo) : QString());
    // There is no Titulo2, as the second band has no title. The texts are written again here
    // because an earlier print may have emptied them; keep them equal to those in the constructor.
    for (int i : {1, 3, 4})
        if (ReportElement *t = element(QStringLiteral("Titulo%1").arg(i)))
            t->text = relMedico ? QString()
                                : QString::fromUtf8(i == 1 ? "Histórico / Exames Físico"
                                                           : i == 3 ? "Diagnósticos" : "Exames Complementares / Evolução");
    if (!dataatual) {
        data = v("CPS.A_DATAFAT");
        hora = v("CPS.A_HORA");
    }
    poe("data", data);
    poe("hora", hora);
    poe("w_Ala", w_Ala);
    poe("w_Leito", w_Leito);
    poe("DataTrans", DataTrans);
    poe("w_CodPrincipal", w_CodPrincipal);
    QString segurado = v("PAC.SEGURADO");
    // For company type 4 the rank follows the insured's name, so a POSTO of "Cabo" adds "( Cabo)".
    if (tipoEmpresa == u"4")
        segurado += QStringLiteral("( ") + v("PAC.POSTO") + u')';
    poe("SEGURADO", segurado);
    poe("DIAGNOSTICO", diagnostico());
    if (m_dados) {
        Query q(m_dados->CPS1().transaction());
        q.setSql(QStringLiteral("SELECT M.A_NOME, E.NOME FROM MEDICOS M "
                                "INNER JOIN ESPECIALIDADE E ON (E.CODESP = M.ESPECIAL) WHERE M.A_MEDICOS = :COD"));
        // The caller's CodMedico comes before the account's responsible physician; an empty
        // MEDRESP converts to 0. The inner join means that a physician whose speciality is not
        // registered yields no row, and the line is left blank.
        q.setParam(QStringLiteral("COD"), CodMedico > 0 ? qint64(CodMedico) : v("CPS.MEDRESP").toLongLong());
        q.exec();
        poe("MEDRESPONSAVEL", q.eof() ? QString() : q.field(0).asString().trimmed() + QStringLiteral(" - ") + q.field(1).asString().trimmed());
    }
    auto [nome, crm] = profissional(CodMedico);
    // The team signature replaces the name and hides the registration line. The else branch brings
    // the line back for a later print.
    if (parametro("AssinaEquipeMedica") == u"S") {
        nome = QStringLiteral("Assinatura");
        visivel(QStringLiteral("MEDICO_CRM"), false);
    } else {
        visivel(QStringLiteral("MEDICO_CRM"), true);
    }
    // Comes after the team signature and overrides its name. When both parameters are "S" the line
    // reads "Assinatura do Médico" and the registration stays hidden, since only its text is
    // changed here.
    if (parametro("removemedicocapaint") == u"S") {
        nome = QStringLiteral("Assinatura do Médico");
        crm = QStringLiteral("CRM:");
    }
    poe("MEDICO_NOME", nome);
    poe("MEDICO_CRM", crm);
    // An empty code or "0" means no kind of internment, so the code, its caption and the caption
    // of the words all disappear from the body. The summary line is decided separately, by whether
    // the code has words.
    const bool comTipo = !tipo.isEmpty() && tipo != u"0";
    visivel(QStringLiteral("Rotulo.CPS.TIPOATEND1"), comTipo);
    visivel(QStringLiteral("CPS.TIPOATEND1"), comTipo);
    visivel(QStringLiteral("Rotulo.TIPO_CORPO"), comTipo);
    poe("TIPO_CORPO", comTipo ? tipoInternacao(tipo, 1) : QString());
    poe("NOMEPRINCIPAL", procedimentoPrincipal(w_CodPrincipal));
}
