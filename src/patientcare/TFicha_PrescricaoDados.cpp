/*
 * Gathers what the clinical sheet prints before it is laid out. preparaDados empties the state of
 * the previous print, reads the header, and goes on to the bed and the sections when the
 * prescription exists; the row sources then receive positions into m_secoes. leCabecalho has to
 * come first, since the bed lookup needs its attendance and date, and the hour grid its start
 * hour, step and plan code. It also moves the current company to the plan's and then to the
 * user's, and fecha ends that switching after the print.
 */
#include "patientcare/TFicha_Prescricao.h"

#include "patientcare/TFicha_PrescricaoCabecalho.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesData.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "patientcare/LeitoPrescricao.h"
#include "patientcare/PrescricaoComum.h"
#include "data/Dataset.h"
#include "report/DataBand.h"
#include "rtf/TextoRtf.h"

using namespace TextosPrescricao;
using PrescricaoComum::texto;

using PrescricaoComum::Inteiro;

void TFicha_Prescricao::preparaDados()
{
    *m_cab = Cabecalho{};
    m_cab->numero = m_numero;
    m_secoes.clear();
    for (auto &f : m_fontes)
        f->clear();
    m_contador = 0;
    // Each print starts its own nurse list and justifications.
    ListaMed.clear();
    // If the flag stayed set, IniciaListaAprazadores would return at once and the emptied list
    // would get no heading.
    m_listaCriada = false;
    m_listaEnfermagem.clear();
    m_justificativas.clear();
    QRBand9().visible = false;
    // PintaGradeAprazamento carries alignment and weight from row to row, so these are the values
    // a group's first free cells print with: right-aligned for the diet, centred for the others,
    // and bold throughout.
    for (int g = 0; g < QuantidadeGrupos; ++g)
        m_alinhamentos[size_t(g)].fill(g == Dieta ? Qt::AlignRight : Qt::AlignHCenter);
    for (auto &negritos : m_negritos)
        negritos.fill(true);
    m_titulo.clear();
    m_leito.clear();
    m_classificacao.clear();
    m_sinaisVitais = false;
    m_idade = 0;
    m_empresa.inicia();

    leCabecalho();
    if (m_cab->existe) {
        leLeito();
        leSecoes();
    }
    // A source row holds just the line's position in its section: three lines give rows 0, 1 and
    // 2. Reordering or removing lines of m_secoes after this point would make the rows refer to
    // the wrong ones.
    for (const Secao &s : m_secoes)
        for (int i = 0; i < int(s.linhas.size()); ++i)
            m_fontes[size_t(s.grupo)]->addRow({i});
}

void TFicha_Prescricao::leCabecalho()
{
    Cabecalho &c = *m_cab;
    NotaMed.close();
    NotaMed.open();
    c.existe = !NotaMed.eof();
    QString codigoPlano, fromConvenio, conselho;
    // The flag is kept apart from the hour because a stored midnight gives 0, which must not be
    // taken for a missing start hour.
    bool horaInicioGravada = false;
    int horaInicio = 0;
    if (c.existe) {
        c.codigocps = NotaMed.fieldByName("CODIGOCPS").asInteger();
        c.codigopac = texto(NotaMed, "CODIGOPAC");
        c.nome = texto(NotaMed, "A_NOME");
        c.nascimento = NotaMed.fieldByName("NASC").asDate();
        c.apelido = texto(NotaMed, "APELIDO");
        c.mae = texto(NotaMed, "MAE");
        c.dataHora = NotaMed.fieldByName("DATAHORA").asDateTime();
        c.validade = NotaMed.fieldByName("DATAHORAVALIDADE").asDateTime();
        c.paraCasa = texto(NotaMed, "PARACASA").trimmed();
        c.intercorrencia = texto(NotaMed, "INTERCORRENCIA").trimmed();
        c.nutricao = texto(NotaMed, "NUTRICAO").trimmed() == u"S";
        c.evolucao = TextoRtf::texto(texto(NotaMed, "EVOLUCAO"));
        c.evolucaoHtml = TextoRtf::html(TextoRtf::documento(texto(NotaMed, "EVOLUCAO")));
        c.repouso = texto(NotaMed, "REPOUSO");
        c.isolamento = texto(NotaMed, "ISOLAMENTO");
        c.medico = texto(NotaMed, "NOMEMEDICO");
        c.crm = texto(NotaMed, "A_CREMEB");
        c.ufcrm = texto(NotaMed, "UFCREMEB");
        c.tituloPresc = texto(NotaMed, "TITULOPRESC").trimmed();
        conselho = texto(NotaMed, "TIPOCONSELHO");
        codigoPlano = texto(NotaMed, "CONVENIO");
        if (!NotaMed.fieldByName("HORAINICIO").isNull()) {
            horaInicioGravada = true;
            horaInicio = NotaMed.fieldByName("HORAINICIO").asDateTime().time().hour();
        }

        // The attendance is always the prescription's own, whatever row the calling screen left
        // in the shared attendance record.
        Query cps(m_fatura);
        cps.setSql(QStringLiteral("SELECT CODIGOPLA, A_CID, ATENDIMENTO, EXAME, TA2, PA, FC, FR, SPO2, PESO, HGT, "
                                  "GRAVIDADE, A_DATAFAT FROM CPS1 WHERE CODIGOCPS = :CODIGOCPS"));
        cps.setParam(QStringLiteral("CODIGOCPS"), c.codigocps);
        cps.open();
        if (!cps.eof()) {
            c.codigopla = texto(cps, "CODIGOPLA");
            c.cid = texto(cps, "A_CID");
            c.queixa = TextoRtf::texto(texto(cps, "ATENDIMENTO"));
            c.exame = TextoRtf::texto(texto(cps, "EXAME"));
            c.queixaHtml = TextoRtf::html(TextoRtf::documento(texto(cps, "ATENDIMENTO")));
            c.exameHtml = TextoRtf::html(TextoRtf::documento(texto(cps, "EXAME")));
            c.temperatura = texto(cps, "TA2");
            c.pa = texto(cps, "PA");
            c.fc = texto(cps, "FC");
            c.fr = texto(cps, "FR");
            c.spo2 = texto(cps, "SPO2");
            c.peso = texto(cps, "PESO");
            c.hgt = texto(cps, "HGT");
            m_classificacao = ClassificacaoRisco(texto(cps, "GRAVIDADE"));
            c.admissao = cps.fieldByName("A_DATAFAT").asDate();
        }
        // The age is reckoned to the admission date, not to today, so a later reprint shows the
        // same age.
        m_idade = CalculaIdade(c.nascimento, c.admissao);

        const PrescricaoComum::Plano plano = PrescricaoComum::LePlano(m_fatura, codigoPlano.toInt());
        c.convenio = plano.nome;
        fromConvenio = plano.fromConvenio;
        // The order of reads matters here: SinaisVitaisPrescricao and PrescricaoDigital are read
        // after this change to the plan's company, while inicioprescricao and intervaloprescricao
        // are read after the later change to the user's.
        m_empresa.muda(plano.empresa);

        Query quantas(m_fatura);
        quantas.setSql(QStringLiteral("SELECT COUNT(*) AS QUANTIDADE FROM NOTAMED WHERE CODIGOCPS = :CODIGOCPS"));
        quantas.setParam(QStringLiteral("CODIGOCPS"), c.codigocps);
        const int prescricoes = quantas.singleValue().toInt();
        // The count includes the prescription being printed, so at most 1 means the attendance has
        // no other. The plan code is compared as text: "2" passes, "3" does not, and "10" would
        // pass because it sorts before "3".
        m_sinaisVitais = c.codigopla.compare(u"3") < 0 && fromConvenio == u"10"
                         && LeParametroEmpresa(QStringLiteral("SinaisVitaisPrescricao")) == u"S" && prescricoes <= 1;

        c.mostraAdmissao = c.paraCasa != u"S";
        // With PARACASA "S" both dates are hidden. Otherwise the admission shows, and the validity
        // needs a plan code that sorts after "2": "2" itself hides it, "3" shows it.
        c.mostraValidade = c.paraCasa != u"S" && c.codigopla.compare(u"2") > 0;
        c.cabecalhosSecao = c.tituloPresc != u"N";

        c.digitador = PrescricaoComum::NomeDigitador(m_fatura, NotaMed.fieldByName("USER1").asInteger(),
                                                     NotaMed.fieldByName("USER2").asInteger());
    }
    // From here on the code also runs for a prescription that was not found, so the title, the
    // printing user and the hour headings are still set.
    m_titulo = TituloPrescricao(conselho, c.intercorrencia, c.paraCasa);
    c.impresso = m_mobilia.NomeUsuario();
    c.digital = LeParametroEmpresa(QStringLiteral("PrescricaoDigital")) == u"S";
    c.semCarimbo = LeParametroUsuario(QStringLiteral("PrescricaoSemCarimbo"), QString()) == u"S";

    m_empresa.muda(PrescricaoComum::EmpresaDoUsuario());

    // The hour headings, and the hour written in free cells, count from the same start hour.
    int inicio = horaInicio;
    // The start hour comes from the first source that has one: the prescription's HORAINICIO, the
    // company parameter, the ini file, then 10. A HORAINICIO of 08:30 gives 8, as the minutes are
    // dropped, and the parameter is not consulted.
    if (!horaInicioGravada) {
        const QString parametro = LeParametroEmpresa(QStringLiteral("inicioprescricao"));
        if (!parametro.isEmpty()) {
            inicio = Inteiro(parametro);
        } else {
            // Without a system context or its ini file the hour falls back to 10, as it does when
            // the ini entry is blank.
            const IniFile *config = ContextoSistema::existe() ? ContextoSistema::atual().IniConfig() : nullptr;
            const QString ini = config ? config->readString(QStringLiteral("prescricao"), QStringLiteral("inicio"),
                                                            QStringLiteral("10"))
                                       : QStringLiteral("10");
            inicio = Inteiro(ini.isEmpty() ? QStringLiteral("10") : ini);
        }
    }
    horainicioprescricao = inicio;
    const QString intervalo = LeParametroEmpresa(QStringLiteral("intervaloprescricao"));
    m_horas = HorasCabecalho(inicio, intervalo, c.nutricao);
    // The step is derived from the same interval and nutrition flag as the headings; if the two
    // calls got different values, the hours in free cells would no longer match the columns above
    // them.
    m_passo = PassoHoras(intervalo, c.nutricao);
}

void TFicha_Prescricao::leLeito()
{
    m_leito = LeitoPrescricao(m_fatura, m_cab->codigocps, m_cab->dataHora);
}

// Undoes what a print leaves behind: open queries, the changed company, the visible justification
// band and the loaded signature. restaura is the counterpart of the inicia call in preparaDados.
void TFicha_Prescricao::fecha()
{
    for (Query *q : {&NotaMed, &NotaMedDieta, &NotaMed5, &NotaMed4, &NotaMed9, &NotaMed10, &NotaMed8, &NotaMed6,
                     &NotaMed12, &NotaMed2, &NotaMed13, &NotaMed3, &ExamesCPS6, &Alergias})
        q->close();
    m_empresa.restaura();
    QRBand9().visible = false;
    // A signature loaded for this print never reaches the next prescription.
    CarregaAssinatura(QImage());
}
