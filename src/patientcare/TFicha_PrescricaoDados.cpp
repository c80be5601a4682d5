#include "patientcare/TFicha_Prescricao.h"

#include "patientcare/TFicha_PrescricaoCabecalho.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesData.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Dataset.h"
#include "report/DataBand.h"
#include "rtf/TextoRtf.h"

using namespace TextosPrescricao;
using CamposFicha::texto;

namespace {

// A whole number read from a setting; any other text ends the print, as a conversion error.
int inteiro(const QString &valor)
{
    bool ok = false;
    const int n = valor.trimmed().toInt(&ok);
    if (!ok)
        recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um valor inteiro válido").arg(valor));
    return n;
}

int empresaAtual(TDados *dados)
{
    if (!dados)
        return 0;
    Dataset &e = dados->Empresas();
    return e.active() && !e.isEmpty() ? e.fieldByName(QStringLiteral("CODIGO")).asInteger() : 0;
}

} // namespace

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
    m_listaCriada = false;
    m_listaEnfermagem.clear();
    m_justificativas.clear();
    QRBand9().visible = false;
    for (int g = 0; g < QuantidadeGrupos; ++g)
        m_alinhamentos[size_t(g)].fill(g == Dieta ? Qt::AlignRight : Qt::AlignHCenter);
    for (auto &negritos : m_negritos)
        negritos.fill(true);
    m_titulo.clear();
    m_leito.clear();
    m_classificacao.clear();
    m_sinaisVitais = false;
    m_idade = 0;
    m_empresaAnterior = empresaAtual(m_dados);
    m_empresaMudou = false;

    leCabecalho();
    if (m_cab->existe) {
        leLeito();
        leSecoes();
    }
    for (const Secao &s : m_secoes)
        for (int i = 0; i < int(s.linhas.size()); ++i)
            m_fontes[size_t(s.grupo)]->addRow({i});
}

void TFicha_Prescricao::mudaEmpresa(int codigo)
{
    if (!m_dados)
        return;
    m_dados->MudaEmpresa(codigo);
    m_empresaMudou = true;
}

void TFicha_Prescricao::leCabecalho()
{
    Cabecalho &c = *m_cab;
    NotaMed.close();
    NotaMed.open();
    c.existe = !NotaMed.eof();
    QString codigoPlano, empresaPlano, fromConvenio, conselho;
    bool horaInicioGravada = false;
    int horaInicio = 0;
    if (c.existe) {
        c.codigocps = NotaMed.fieldByName(QStringLiteral("CODIGOCPS")).asInteger();
        c.codigopac = texto(NotaMed, "CODIGOPAC");
        c.nome = texto(NotaMed, "A_NOME");
        c.nascimento = NotaMed.fieldByName(QStringLiteral("NASC")).asDate();
        c.apelido = texto(NotaMed, "APELIDO");
        c.mae = texto(NotaMed, "MAE");
        c.dataHora = NotaMed.fieldByName(QStringLiteral("DATAHORA")).asDateTime();
        c.validade = NotaMed.fieldByName(QStringLiteral("DATAHORAVALIDADE")).asDateTime();
        c.paraCasa = texto(NotaMed, "PARACASA").trimmed();
        c.intercorrencia = texto(NotaMed, "INTERCORRENCIA").trimmed();
        c.nutricao = texto(NotaMed, "NUTRICAO").trimmed() == u"S";
        c.evolucao = TextoRtf::texto(texto(NotaMed, "EVOLUCAO"));
        c.repouso = texto(NotaMed, "REPOUSO");
        c.isolamento = texto(NotaMed, "ISOLAMENTO");
        c.medico = texto(NotaMed, "NOMEMEDICO");
        c.crm = texto(NotaMed, "A_CREMEB");
        c.ufcrm = texto(NotaMed, "UFCREMEB");
        c.tituloPresc = texto(NotaMed, "TITULOPRESC").trimmed();
        conselho = texto(NotaMed, "TIPOCONSELHO");
        codigoPlano = texto(NotaMed, "CONVENIO");
        if (!NotaMed.fieldByName(QStringLiteral("HORAINICIO")).isNull()) {
            horaInicioGravada = true;
            horaInicio = NotaMed.fieldByName(QStringLiteral("HORAINICIO")).asDateTime().time().hour();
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
            c.temperatura = texto(cps, "TA2");
            c.pa = texto(cps, "PA");
            c.fc = texto(cps, "FC");
            c.fr = texto(cps, "FR");
            c.spo2 = texto(cps, "SPO2");
            c.peso = texto(cps, "PESO");
            c.hgt = texto(cps, "HGT");
            m_classificacao = ClassificacaoRisco(texto(cps, "GRAVIDADE"));
            c.admissao = cps.fieldByName(QStringLiteral("A_DATAFAT")).asDate();
        }
        m_idade = CalculaIdade(c.nascimento, c.admissao);

        Query plano(m_fatura);
        plano.setSql(QStringLiteral("SELECT A_NOME, EMPRESA, FROMCONVENIO FROM CONVENIO WHERE CONVENIO = :CONVENIO"));
        plano.setParam(QStringLiteral("CONVENIO"), codigoPlano.toInt());
        plano.open();
        if (!plano.eof()) {
            c.convenio = texto(plano, "A_NOME");
            empresaPlano = texto(plano, "EMPRESA").trimmed();
            fromConvenio = texto(plano, "FROMCONVENIO").trimmed();
        }
        // Billing keeps the insurer's own company name in that column at many installations;
        // only a company code moves the header.
        bool codigo = false;
        const int empresa = empresaPlano.toInt(&codigo);
        if (codigo && empresa > 0)
            mudaEmpresa(empresa);

        Query quantas(m_fatura);
        quantas.setSql(QStringLiteral("SELECT COUNT(*) AS QUANTIDADE FROM NOTAMED WHERE CODIGOCPS = :CODIGOCPS"));
        quantas.setParam(QStringLiteral("CODIGOCPS"), c.codigocps);
        const int prescricoes = quantas.singleValue().toInt();
        m_sinaisVitais = c.codigopla.compare(u"3") < 0 && fromConvenio == u"10"
                         && LeParametroEmpresa(QStringLiteral("SinaisVitaisPrescricao")) == u"S" && prescricoes <= 1;

        c.mostraAdmissao = c.paraCasa != u"S";
        c.mostraValidade = c.paraCasa != u"S" && c.codigopla.compare(u"2") > 0;
        c.cabecalhosSecao = c.tituloPresc != u"N";

        const int usuario1 = NotaMed.fieldByName(QStringLiteral("USER1")).asInteger();
        const int usuario2 = NotaMed.fieldByName(QStringLiteral("USER2")).asInteger();
        const int digitador = (usuario2 != 0 && usuario2 != usuario1) ? usuario2 : usuario1;
        Query nome(m_fatura);
        nome.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
        nome.setParam(QStringLiteral("CODIGO"), digitador);
        c.digitador = nome.singleValue().toString();
    }
    m_titulo = TituloPrescricao(conselho, c.intercorrencia, c.paraCasa);
    c.impresso = m_mobilia.NomeUsuario();
    c.digital = LeParametroEmpresa(QStringLiteral("PrescricaoDigital")) == u"S";
    c.semCarimbo = LeParametroUsuario(QStringLiteral("PrescricaoSemCarimbo"), QString()) == u"S";

    const QString empresaRel = LeParametroUsuario(QStringLiteral("CodEmpresaRel"), QString()).trimmed();
    if (!empresaRel.isEmpty()) {
        const int e = inteiro(empresaRel);
        if (e > 1)
            mudaEmpresa(e);
    }

    // The hour headings, and the hour written in free cells, count from the same start hour.
    int inicio = horaInicio;
    if (!horaInicioGravada) {
        const QString parametro = LeParametroEmpresa(QStringLiteral("inicioprescricao"));
        if (!parametro.isEmpty()) {
            inicio = inteiro(parametro);
        } else {
            const IniFile *config = ContextoSistema::existe() ? ContextoSistema::atual().IniConfig() : nullptr;
            const QString ini = config ? config->readString(QStringLiteral("prescricao"), QStringLiteral("inicio"),
                                                            QStringLiteral("10"))
                                       : QStringLiteral("10");
            inicio = inteiro(ini.isEmpty() ? QStringLiteral("10") : ini);
        }
    }
    horainicioprescricao = inicio;
    const QString intervalo = LeParametroEmpresa(QStringLiteral("intervaloprescricao"));
    m_horas = HorasCabecalho(inicio, intervalo, c.nutricao);
    m_passo = PassoHoras(intervalo, c.nutricao);
}

void TFicha_Prescricao::leLeito()
{
    const Cabecalho &c = *m_cab;
    const QDate dia = c.dataHora.date();
    Inter4.close();
    Inter4.sql()[4] = QStringLiteral("AND (1 = 1)");
    Inter4.setParam(QStringLiteral("CODIGOINT"), c.codigocps);
    Inter4.setParam(QStringLiteral("DATA"), dia);
    Inter4.open();
    if (!Inter4.eof() && Inter4.fieldByName(QStringLiteral("DATA")).asDate() == dia) {
        // The latest placement of that day up to the prescription's minute.
        Inter4.close();
        Inter4.sql()[4] = QStringLiteral("AND I.DATA = :DIA AND I.HORA <= :HORA");
        Inter4.setParam(QStringLiteral("CODIGOINT"), c.codigocps);
        Inter4.setParam(QStringLiteral("DATA"), dia);
        Inter4.setParam(QStringLiteral("DIA"), dia);
        Inter4.setParam(QStringLiteral("HORA"),
                        QDateTime(QDate(1899, 12, 30), QTime(c.dataHora.time().hour(), c.dataHora.time().minute(), 59)));
        Inter4.open();
    }
    // Placements that all begin after the prescription's minute leave the patient where no
    // placement applies yet: under observation, not a bare separator.
    if (Inter4.eof())
        m_leito = QStringLiteral("Leito de Observação");
    else
        m_leito = texto(Inter4, "ALA") + u',' + texto(Inter4, "LEITO");
    Inter4.close();
}

void TFicha_Prescricao::fecha()
{
    for (Query *q : {&NotaMed, &NotaMedDieta, &NotaMed5, &NotaMed4, &NotaMed9, &NotaMed10, &NotaMed8, &NotaMed6,
                     &NotaMed12, &NotaMed2, &NotaMed13, &NotaMed3, &ExamesCPS6, &Inter4, &Alergias})
        q->close();
    if (m_empresaMudou && m_empresaAnterior > 0 && m_dados)
        m_dados->MudaEmpresa(m_empresaAnterior);
    m_empresaMudou = false;
    QRBand9().visible = false;
    // A signature loaded for this print never reaches the next prescription.
    CarregaAssinatura(QImage());
}
