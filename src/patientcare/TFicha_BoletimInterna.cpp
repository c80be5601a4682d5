/*
 * Prints the admission form of an internment. The constructor places captions and keyed slots in a
 * page header, a title band with a child band, and a summary; before each print preenche loads the
 * account through le() and puts the composed values into those slots. Values taken straight from
 * the record use dotted keys such as PAC.NASC, while the others are worked out in preenche. The
 * caller's choices (date, professional, principal procedure) are public members, to be set before
 * the print.
 */
#include "patientcare/TFicha_BoletimInterna.h"

#include "core/TDados.h"
#include "data/Dataset.h"
#include "report/ReportElement.h"

// The consent text, one item per printed line, with the empty item as the gap between its two
// paragraphs. The lines are broken and padded by hand for a fixed-width font, and a word may run
// on into the next item ("Hospi-", "tal"), so edit neighbouring lines together. The list is built
// once and shared by reference.
const QStringList &TFicha_BoletimInterna::TextoAutorizacao()
{
    static const QStringList texto{
        QStringLiteral("Pelo presente autorizo a internação do paciente acima qualificado, que em"),
        QStringLiteral("condição de fazê-lo, dá o seu acordo, para a realização de  procedimentos"),
        QStringLiteral("diagnósticos e terapêuticos (clínicos e cirúrgicos e/ou obstétrico),  que"),
        QStringLiteral("se fizeram necessários, tudo de conformidade com o regulamento do  Hospi-"),
        QStringLiteral("tal que declaro conhecer e obedecer ao qual passo a aderir sem restrições"),
        QString(),
        QStringLiteral("Declaro sob as penas da  lei,  serem  verdadeiras  as  informações  supra "),
        QStringLiteral("prestadas neste  documento."),
    };
    return texto;
}

TFicha_BoletimInterna::TFicha_BoletimInterna(TDados *dados)
    : FichaInternacao(dados, QStringLiteral("Relatório do Quandel - Boletim Internamento"))
{
    const double w = page.contentRect().width(), c2 = w / 2;
    ReportBand &cab = pageHeader(0);
    double y = m_mobilia.BlocoEmpresa(cab, QStringLiteral("Boletim de Internação"));
    linha(cab, 0, y + 1, QStringLiteral("Data:"), "data", 10, 22);
    linha(cab, 34, y + 1, QStringLiteral("Hora:"), "hora", 10, 14);
    linha(cab, 60, y + 1, QStringLiteral("Atendimento:"), "CPS.CODIGOCPS", 22, 20);
    // This slot and PRONTINTER have no caption of their own: preenche puts the caption into the
    // value, so nothing is printed when there is no number.
    campo(cab, "PRONTAMB", {104, y + 1, 40, 4});
    campo(cab, "PRONTINTER", {146, y + 1, 40, 4});
    cab.height = y + 7;

    ReportBand &t = titleBand(70);
    t.label(QStringLiteral("Paciente "), {0, 0, 40, 4.5}).bold();
    linha(t, 0, 5, QStringLiteral("Nome:"), "PAC.A_NOME", 12, c2 + 20);
    linha(t, w - 50, 5, QStringLiteral("Registro:"), "PAC.CODIGOPAC", 18, 32);
    linha(t, 0, 10, QStringLiteral("Responsável:"), "PAC.SEGURADO", 22, c2 - 24);
    linha(t, c2, 10, QStringLiteral("Telefone:"), "PAC.TELEFONE", 18, c2 - 18);
    linha(t, 0, 15, QStringLiteral("Endereço:"), "ENDERECO", 18, w - 18);
    linha(t, 0, 20, QStringLiteral("CEP:"), "PAC.CEP", 10, 24);
    linha(t, 36, 20, QStringLiteral("Natural:"), "PAC.NATURALIDADE", 16, 40);
    linha(t, 94, 20, QStringLiteral("Nasc:"), "PAC.NASC", 10, 22);
    linha(t, 128, 20, QStringLiteral("Idade:"), "IDADE", 12, 10);
    linha(t, 152, 20, QStringLiteral("Sexo:"), "PAC.SEXO", 10, 10);
    t.label(QStringLiteral("Filiação:"), {0, 25, 18, 4}).bold();
    campo(t, "PAC.MAE", {18, 25, 75, 4});
    t.label(QStringLiteral("e"), {93, 25, 4, 4});
    campo(t, "PAC.PAI", {98, 25, 80, 4});
    linha(t, 0, 30, QStringLiteral("Trabalho:"), "PAC.TRABALHO", 18, 60);
    campo(t, "PRONTUARIOANTIGO", {c2, 30, c2, 4});
    t.label(QStringLiteral("Documento "), {0, 36, 40, 4.5}).bold();
    linha(t, 0, 41, QStringLiteral("Doc. Identidade:"), "PAC.IDENTIDADE", 28, 40);
    t.label(QStringLiteral("Convênio "), {0, 47, 40, 4.5}).bold();
    linha(t, 0, 52, QStringLiteral("Convênio:"), "CONV.A_NOME", 18, 60);
    campo(t, "ROTULOMATRICULA", {80, 52, 20, 4}).bold();
    campo(t, "CPS.MATRICULA", {100, 52, 40, 4});
    linha(t, 0, 57, QStringLiteral("Guia:"), "CPS.A_GUIA", 12, 30);
    linha(t, 44, 57, QStringLiteral("Autorização:"), "CPS.AUTORIZA", 22, 30);
    linha(t, 98, 57, QStringLiteral("Ult. Pagto:"), "CPS.A_ULTPAGTO", 20, 22);
    linha(t, 0, 62, QStringLiteral("Data de Expedição:"), "CPS.A_VALIDADE", 32, 24);

    // The lower half hangs on the title band as its child and has its own coordinates, starting
    // again at 0. The consent text fills it exactly to the end: 58 + 34 = 92.
    ReportBand &f = t.child(92);
    f.label(QStringLiteral("Dados do Internamento"), {0, 0, 60, 4.5}).bold();
    linha(f, 0, 5, QStringLiteral("Ala:"), "w_Ala", 10, 60);
    linha(f, c2, 5, QStringLiteral("Leito:"), "w_Leito", 12, 40);
    linha(f, 0, 10, QStringLiteral("Prof. Resp.:"), "NOMEMEDICO", 22, 80);
    linha(f, 0, 15, QStringLiteral("CID:"), "CPS.A_CID", 10, 14);
    campo(f, "DIAGNOSTICO", {26, 15, w - 26, 4});
    linha(f, 0, 20, QStringLiteral("Diarias Autoriz.:"), "CPS.DIARIA", 30, 14);
    // Named because preenche looks it up to hide it when the kind of internment has no words.
    f.label(QStringLiteral("Tipo de Internamento:"), {50, 20, 36, 4}).bold().named(QStringLiteral("Rotulo.TIPO"));
    campo(f, "TIPO", {86, 20, 40, 4});
    f.label(QStringLiteral("Cod.do Proced. Principal"), {0, 25, 42, 4}).bold();
    campo(f, "w_CodPrincipal", {42, 25, 20, 4});
    campo(f, "NOMEPRINCIPAL", {62, 25, w - 90, 4});
    campo(f, "GRUPOSUS", {w - 26, 25, 26, 4});
    f.label(QStringLiteral("Responsável pelo Paciente"), {0, 31, 60, 4.5}).bold();
    linha(f, 0, 36, QStringLiteral("Nome:"), "CPS.RESPONSAVEL", 12, c2 - 14);
    linha(f, c2, 36, QStringLiteral("CPF:"), "CPS.A_CPF", 10, 30);
    linha(f, 0, 41, QStringLiteral("Tel:"), "CPS.TELEFONE", 10, 40);
    linha(f, c2, 41, QStringLiteral("Identidade:"), "CPS.IDENTIDADE", 20, 40);
    linha(f, 0, 46, QStringLiteral("Endereço:"), "ENDERECORESP", 18, w - 18);
    campo(f, "TITULOAUTORIZACAO", {0, 53, w, 4.5}).bold().alignCenter();
    // The fixed-width font keeps the hand-padded lines of TextoAutorizacao even.
    campo(f, "AUTORIZACAO", {10, 58, w - 20, 34}).wrap().fontFamily(QStringLiteral("Courier New")).fontSize(9);

    ReportBand &s = summary(24);
    s.line({0, 12, 60, 12});
    s.label(QStringLiteral("Atendente - Assinatura"), {0, 13, 60, 4}).alignCenter();
    s.line({w - 70, 12, w, 12});
    campo(s, "MEDICO_NOME", {w - 70, 13, 70, 4}).alignCenter();
    campo(s, "MEDICO_CRM", {w - 70, 17.5, 70, 4}).alignCenter();
    s.label(QStringLiteral("( )Paciente ou ( )Acompanhante Assinar"), {60, 20, 70, 4}).alignCenter();

    m_mobilia.Rodape(QStringLiteral("Ficha_BoletimInterna"));
    beforePrint = [this](Report &) { preenche(); };
}

// Fills the form for one print. le() has to run first, since the lines after it read the account's
// values through v().
void TFicha_BoletimInterna::preenche()
{
    le();
    QString endereco = v("PAC.ENDERECO").trimmed() + QStringLiteral(", ") + v("PAC.NUMERO").trimmed() + QStringLiteral(", ")
                       + v("PAC.BAIRRO").trimmed() + QStringLiteral(" - ") + v("PAC.CIDADE").trimmed() + u'/' + v("PAC.UF");
    // The complement is added with its caption only when there is one, so an address without it
    // ends at the state.
    if (!v("PAC.COMPLEMENTO").isEmpty())
        endereco += QStringLiteral(" Complemento:") + v("PAC.COMPLEMENTO");
    poe("ENDERECO", endereco);
    const QString tipo = tipoInternacao(v("CPS.TIPOATEND1"), 2);
    poe("TIPO", tipo);
    // The element is used without a null test, so the name must stay the same as in the
    // constructor. Visibility is set both ways because the same form may print another patient
    // next.
    element(QStringLiteral("Rotulo.TIPO"))->visible = !tipo.isEmpty();
    // An insurer whose FROMCONVENIO is 10 has its member number captioned "CNS:"; any other gets
    // "Matricula:".
    poe("ROTULOMATRICULA", v("CONV.FROMCONVENIO").trimmed() == u"10" ? QStringLiteral("CNS:") : QStringLiteral("Matricula:"));
    // With dataatual set, the caller's data and hora are printed as given. Otherwise both members
    // are overwritten from the account on every print, so whatever the caller left in them is
    // lost.
    if (!dataatual) {
        data = v("CPS.A_DATAFAT");
        hora = v("CPS.A_HORA");
    }
    poe("data", data);
    poe("hora", hora);
    // Empty and "1" both count as no drawer number and print nothing; "37" in GAVETA gives "Pront.
    // Amb:37".
    const auto gaveta = [this](const char *coluna, const QString &rotulo) {
        const QString g = v(coluna);
        return g.isEmpty() || g == u"1" ? QString() : rotulo + g;
    };
    poe("PRONTAMB", gaveta("PAC.GAVETA", QStringLiteral("Pront. Amb:")));
    poe("PRONTINTER", gaveta("PAC.GAVETA1", QStringLiteral("Pront. Inter:")));
    poe("PRONTUARIOANTIGO", v("PAC.PRONTUARIO").isEmpty() ? QString() : QStringLiteral("Prontuário Antigo:") + v("PAC.PRONTUARIO"));
    poe("DIAGNOSTICO", diagnostico());
    poe("w_Ala", w_Ala);
    poe("w_Leito", w_Leito);
    poe("w_CodPrincipal", w_CodPrincipal);
    poe("NOMEPRINCIPAL", procedimentoPrincipal(w_CodPrincipal));
    // The parameter blanks the title and the text together; the slots stay in the layout, so the
    // band keeps its height.
    const bool semTexto = parametro("NaoMostraTextoBI") == u"S";
    poe("TITULOAUTORIZACAO", semTexto ? QString() : QStringLiteral("Autorização para Internação e Tratamento"));
    poe("AUTORIZACAO", semTexto ? QString() : TextoAutorizacao().join(u'\n'));
    poe("ENDERECORESP", v("CPS.ENDERECO") + QStringLiteral(", ") + v("CPS.BAIRRO") + QStringLiteral(" - ") + v("CPS.CIDADE")
                            + u'/' + v("CPS.UF"));
    const QString solicitante = v("CPS.SOLCREMEB").trimmed();
    // Name and registration are settled separately. The caller's name replaces the account's when
    // given. For the registration, the caller's comes first ("CRM: 1234 / BA"), then the
    // requester's in SOLCREMEB ("CRM: 1234/BA"), then the one profissional returned.
    auto [nome, crm] = profissional(0);
    if (!nomemedico.isEmpty())
        nome = nomemedico;
    if (!crmmedico.isEmpty())
        crm = QStringLiteral("CRM: ") + crmmedico + QStringLiteral(" / ") + ufcrmmedico;
    else if (!solicitante.isEmpty())
        crm = QStringLiteral("CRM: ") + solicitante + u'/' + v("CPS.UFCREMEBSOL");
    // Tested last so that it wins over every source above: the signature line then carries only
    // general captions, whoever the professional is.
    if (parametro("removemedicoBoletimInt") == u"S") {
        nome = QStringLiteral("Assinatura do Médico");
        crm = QStringLiteral("CRM:");
    }
    poe("MEDICO_NOME", nome);
    poe("MEDICO_CRM", crm);
}
