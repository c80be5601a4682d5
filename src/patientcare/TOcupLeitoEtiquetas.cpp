// The bed board's labels of the current inpatient and its printed sheets.

#include "patientcare/EtiquetaPaciente.h"
#include "patientcare/TEtiqueta3.h"
#include "patientcare/TEtiquetaLeito.h"
#include "patientcare/TEtiquetaUTI.h"
#include "patientcare/TMapaDesocupacao.h"
#include "patientcare/TOcupLeito.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesData.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/DbError.h"
#include "impressora/Cp1252.h"
#include "impressora/PortaImpressora.h"
#include "ui/ValorDigitado.h"

#include <QDir>

#include <limits>

// Fills e from the record the chosen page stands on and returns false when there is none. The bed
// list supplies name, admission number and date, with birth date, mother and CPF taken from the
// patient record; leito, tipo, convenio and medico stay as they were. The inpatient list fills
// those four too, but not the CPF.
bool TOcupLeito::pacienteAtual(EtiquetaPaciente &e, bool paginaLeitos)
{
    if (paginaLeitos) {
        Dataset &l = listaLeitos();
        // A null CODIGOCPS means the bed has no admission to make a label for.
        if (!l.active() || l.eof() || l.fieldByName("CODIGOCPS").isNull())
            return false;
        e.nome = l.fieldByName("NOMEPAC").asString();
        e.atendimento = l.fieldByName("CODIGOCPS").asString();
        e.admissao = l.fieldByName("A_DATAFAT").asDate();
        const QString paciente = l.fieldByName("CODIGOPAC").asString();
        if (m_dados) {
            // FixaPaciente comes first, since Paciente() is read for the code given to it. Without
            // m_dados or a patient row the label still goes ahead, with these three fields left
            // unset.
            m_dados->FixaPaciente(paciente);
            Dataset &p = m_dados->Paciente();
            if (p.active() && !p.isEmpty()) {
                e.nascimento = p.fieldByName("NASC").asDate();
                e.mae = p.fieldByName("MAE").asString();
                e.cpf = p.fieldByName("A_CPF").asString();
            }
        }
        return true;
    }
    if (!LeitoPac.active() || LeitoPac.eof())
        return false;
    e.nome = LeitoPac.fieldByName("NOMEPACIENTE").asString();
    e.leito = LeitoPac.fieldByName("A_NOME").asString();
    e.tipo = LeitoPac.fieldByName("A_TIPO").asString();
    e.convenio = LeitoPac.fieldByName("CONVENIO").asString();
    e.medico = LeitoPac.fieldByName("MEDICO").asString();
    e.atendimento = LeitoPac.fieldByName("CODIGOCPS").asString();
    e.admissao = LeitoPac.fieldByName("A_DATAFAT").asDate();
    e.nascimento = LeitoPac.fieldByName("NASC").asDate();
    e.mae = LeitoPac.fieldByName("MAE").asString();
    return true;
}

// Returns false only when the typed text is refused, after showing the reason. If input() returns
// false the default is taken as the answer, and an emptied box gives true with quantidade 0, so
// callers have the number to check as well as the result.
bool TOcupLeito::pedeQuantidade(const QString &titulo, const QString &prompt, const QString &padrao, int &quantidade)
{
    QString valor = padrao;
    if (!Prompter::current().input(titulo, prompt, valor))
        valor = padrao;
    valor = valor.trimmed();
    if (valor.isEmpty()) {
        quantidade = 0;
        return true;
    }
    // typed as every box takes a whole number ("1.180" is a thousand one hundred and eighty),
    // refused in the boxes' words; none or fewer prints nothing
    try {
        quantidade = int(ValorDigitado::inteiroOuRecusa(valor, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max(), prompt));
        return true;
    } catch (const DataError &e) {
        Prompter::current().warning(e.message());
        return false;
    }
}

// Reads the port from the "impressao" section of user.ini under chave, with padrao as the
// fallback, and writes the job to it. Only ErroPorta is handled here; an exception of another
// type, or one from confere() before the try, goes on to the caller. Nothing is returned, so
// callers cannot tell a failed print from a good one.
void TOcupLeito::enviaEtiqueta(const QString &chave, const QString &padrao, const QStringList &linhas, bool avisoProprio)
{
    const IniFile userIni(QDir(PastaDoPrograma()).filePath(QStringLiteral("user.ini")));
    const QString porta = PortaImpressora::confere(userIni.readString(QStringLiteral("impressao"), chave, padrao), chave);
    // The whole job goes in one write, so a port that fails half-way is reported and nothing
    // is taken for a printed label.
    const QByteArray bytes = Cp1252::linhas(linhas);
    try {
        PortaImpressora p(porta);
        p.abre();
        p.escreve(bytes);
        p.fecha();
    } catch (const ErroPorta &erro) {
        // etiquetaTexto asks for this short fixed message; the two printer-program labels show the
        // port's own error text.
        if (avisoProprio)
            Prompter::current().message(Prompter::Kind::Warning, QStringLiteral("Erro ao imprimir etiqueta"));
        else
            Prompter::current().error(QString::fromStdString(erro.what()));
    }
}

void TOcupLeito::etiquetaTexto(const EtiquetaPaciente &e)
{
    int quantidade = 0;
    if (!pedeQuantidade(QStringLiteral("ETIQUETA PARA PACIENTE INTERNADO"), QStringLiteral("Informe a quantidade..."),
                        QStringLiteral("10"), quantidade)
        || quantidade <= 0)
        return;
    const QDate hoje = QDate::currentDate();
    // The parameter picks the age as IdadePorExtenso words it or as CalculaIdade's bare number.
    const QString idade = parametro("idadecompleta") == u"S" ? IdadePorExtenso(e.nascimento, hoje)
                                                             : QString::number(CalculaIdade(e.nascimento, hoje));
    enviaEtiqueta(QStringLiteral("portprint2"), QStringLiteral("LPT2"), e.TextoDuasColunas(quantidade, idade), true);
}

// Chooses one of three outputs: TEtiqueta3 when the parameter etiquetamodelo5 is "S", otherwise
// plain text to the printer when the configured model is "1", otherwise TEtiquetaUTI. The board
// then closes whichever was taken, even if the quantity was refused.
void TOcupLeito::EtiquetaClick()
{
    EtiquetaPaciente e;
    if (m_pagina != Internados || !pacienteAtual(e, false))
        return;
    const QString curta = QStringLiteral("dd/MM/yyyy");
    if (parametro("etiquetamodelo5") == u"S") {
        if (!m_etiqueta3)
            m_etiqueta3 = std::make_unique<TEtiqueta3>();
        // The report object is kept between clicks, so each field has to be assigned again or the
        // previous patient's value would be printed.
        TEtiqueta3 &r = *m_etiqueta3;
        r.Nome = e.nome;
        r.Leito = e.leito;
        r.CPS = e.atendimento;
        r.Data = e.admissao.toString(curta);
        r.Nascimento = e.nascimento.toString(curta);
        r.Idade = IdadePorExtenso(e.nascimento, QDate::currentDate());
        r.Convenio = e.convenio;
        r.Medico = e.medico;
        if (MostraRelatorio)
            MostraRelatorio(r);
    } else {
        // Without a context or a configuration the model is empty, which leads to TEtiquetaUTI.
        const IniFile *config = ContextoSistema::existe() ? ContextoSistema::atual().IniConfig() : nullptr;
        const QString modelo = config ? config->readString(QStringLiteral("etiqueta"), QStringLiteral("modelo")) : QString();
        if (modelo.trimmed() == u"1") {
            etiquetaTexto(e);
        } else {
            if (!m_etiquetaUTI)
                m_etiquetaUTI = std::make_unique<TEtiquetaUTI>(m_fatura);
            TEtiquetaUTI &r = *m_etiquetaUTI;
            r.Nome = e.nome;
            r.Leito = e.leito;
            r.Convenio = e.convenio;
            r.Data = e.admissao.toString(curta);
            r.CPS = r.CPS2 = e.atendimento;
            if (MostraRelatorio)
                MostraRelatorio(r);
        }
    }
    // Cleared before closing, because escolheAtendimento hands Codigocps to its caller once the
    // dialog ends.
    Codigocps = 0;
    if (Fechar)
        Fechar();
}

void TOcupLeito::TLP2844Click()
{
    EtiquetaPaciente e;
    if (m_pagina != Internados || !pacienteAtual(e, false))
        return;
    int copias = 0;
    if (!pedeQuantidade(QStringLiteral("Quant. de Etiqueta p/ Paciente "), QStringLiteral("Informe a quantidade..."),
                        QStringLiteral("2"), copias))
        return;
    // A negative quantity is raised to 0, so -3 builds the program for 0 copies. The empty default
    // gives no fallback port for a user.ini without "portprint".
    enviaEtiqueta(QStringLiteral("portprint"), {}, e.ProgramaEPL2(std::max(copias, 0)), false);
}

void TOcupLeito::BematechClick()
{
    if (m_pagina != Internados && m_pagina != BuscaUnidades)
        return;
    EtiquetaPaciente e;
    if (!pacienteAtual(e, m_pagina == BuscaUnidades))
        return;
    // pacienteAtual leaves the CPF unset for the inpatient list, so the patient record is fetched
    // here. It also replaces birth date and mother; without a patient row the list's values stand.
    if (m_pagina == Internados && m_dados) {
        m_dados->FixaPaciente(LeitoPac.fieldByName("CODIGOPAC").asString());
        Dataset &p = m_dados->Paciente();
        if (p.active() && !p.isEmpty()) {
            e.nascimento = p.fieldByName("NASC").asDate();
            e.mae = p.fieldByName("MAE").asString();
            e.cpf = p.fieldByName("A_CPF").asString();
        }
    }
    int copias = 0;
    if (!pedeQuantidade(QStringLiteral("Etiqueta"), QStringLiteral("Quantidade"), QStringLiteral("1"), copias) || copias <= 0)
        return;
    enviaEtiqueta(QStringLiteral("portprint"), {}, e.ProgramaZPL(copias), false);
}

// The report is built on first use and then reused, so Atendimento is set before each showing.
void TOcupLeito::FichaBeiraLeito(qint64 atendimento)
{
    if (!m_etiquetaLeito)
        m_etiquetaLeito = std::make_unique<TEtiquetaLeito>(m_dados);
    m_etiquetaLeito->Atendimento = atendimento;
    if (MostraRelatorio)
        MostraRelatorio(*m_etiquetaLeito);
}

void TOcupLeito::MapaDesocupacao()
{
    if (!m_mapaDesocupacao)
        m_mapaDesocupacao = std::make_unique<TMapaDesocupacao>(m_fatura, m_dados);
    if (MostraRelatorio)
        MostraRelatorio(*m_mapaDesocupacao);
}
