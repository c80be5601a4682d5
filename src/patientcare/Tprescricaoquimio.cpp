/*
 * Finds the oncology protocol lines for one day and works from the current row of that result.
 * ProcessarConsultaClick has to run first: TABELA holds the selected row, and both the web page
 * and the label take their keys from it. The label gathers every drug row of the same protocol and
 * phase, obtains a dilution factor for each, lets VolumesQuimio compute text and volume, and sums
 * the volumes into Etiqueta. Kits are read through one transaction and products through the other,
 * so the factor takes two queries instead of a join.
 */
#include "patientcare/Tprescricaoquimio.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "core/TDados.h"
#include "core/IniFile.h"
#include "core/ServicosExternos.h"
#include "data/Query.h"
#include "patientcare/VolumesQuimio.h"

namespace {

// Shared by the grid and the label queries, whose column lists depend on these aliases. The joins
// are inner, so a line without its attendance, patient, kit or phase appears in neither.
const QString Juncoes = QStringLiteral(
    "FROM NOTAMED_ONCOLOGIA2 N2 INNER JOIN NOTAMED_ONCOLOGIA1 N ON (N.PROTOCOLO = N2.PROTOCOLO)\n"
    "INNER JOIN CPS1 C ON (C.CODIGOCPS = N.CODIGOCPS) INNER JOIN PACIENTE PA ON (PA.CODIGOPAC = C.CODIGOPAC)\n"
    "INNER JOIN PACOTE1 K ON (K.PACOTE = N2.PACOTE) INNER JOIN PQT P ON (P.INDICE = N2.PQT)\n");

} // namespace

// Both transactions are kept by reference and must outlive this object. The query is only prepared
// here; no rows exist until a day has been set and the dataset opened.
Tprescricaoquimio::Tprescricaoquimio(Transaction &fatura, Transaction &zelva, TDados *dados)
    : TABELA(fatura), Etiqueta(dados), m_fatura(fatura), m_zelva(zelva)
{
    TABELA.setObjectName(QStringLiteral("TABELA"));
    TABELA.setReadOnly(true);
    // One parameter is matched against all seven administration dates, so a line shows on each of
    // its days. The handlers below read PROTOCOLO, CODIGOCPS and INDICE by name, so these columns
    // must stay in the list.
    TABELA.setSelectSql(
        QStringLiteral("SELECT N2.PROTOCOLO, N.CODIGOCPS, PA.A_NOME AS NOMEPACIENTE, K.NOME, N2.POSOLOGIA, N.DATA1,\n"
                       "N.DATA2, N.DATA3, N.DATA4, N.DATA5, N.DATA6, N.DATA7, N.FARMACIA, P.DESCRICAO AS PQT, PA.NASC,\n"
                       "PA.CODIGOPAC, N2.DATAUSER1, N2.PACOTE, P.INDICE\n")
        + Juncoes
        + QStringLiteral("WHERE :data1 IN (N.DATA1, N.DATA2, N.DATA3, N.DATA4, N.DATA5, N.DATA6, N.DATA7)\n"
                         "ORDER BY N2.PROTOCOLO DESC, P.INDICE"));
}

void Tprescricaoquimio::ProcessarConsultaClick()
{
    // Closing first makes the reopened query run with the new day.
    TABELA.close();
    TABELA.setParam(QStringLiteral("data1"), Data);
    TABELA.open();
    if (!NomePaciente.trimmed().isEmpty())
        TABELA.locate(QStringLiteral("NOMEPACIENTE"), NomePaciente.toUpper());
    bool ok = false;
    // An empty or non-numeric attendance leaves ok false and skips this search. It runs after the
    // name search, so a matching attendance decides the final row when both were typed.
    const int cps = Atendimento.trimmed().toInt(&ok);
    if (ok)
        TABELA.locate(QStringLiteral("CODIGOCPS"), cps);
}

// The server setting is checked before the row, so a missing setting is reported even when the
// grid is empty.
void Tprescricaoquimio::DBGrid1DblClick()
{
    const IniFile *config = ContextoSistema::existe() ? ContextoSistema::atual().IniConfig() : nullptr;
    const QString ip = config ? config->readString(QStringLiteral("main"), QStringLiteral("ipweb")).trimmed() : QString();
    if (ip.isEmpty()) {
        Prompter::current().information(
            QStringLiteral("Por favor definir a configuração do IP WEB no config em MAIN, Parametro: classificacao=IP"));
        return;
    }
    if (!TABELA.active() || TABELA.isEmpty())
        return;
    AbreEnderecoNoSistema(QStringLiteral("http://") + ip
                          + QStringLiteral("/calvori/fichas/presc_oncologia.asp?PROTOCOLO=")
                          + TABELA.fieldByName("PROTOCOLO").asString() + QStringLiteral("&CODIGOCPS=")
                          + TABELA.fieldByName("CODIGOCPS").asString() + QStringLiteral("&LOG=N"));
}

// The kit's first component by INDICE supplies the factor for the whole kit. No value means that
// there is no component or no such product, whereas a product whose factor is null gives 0.
std::optional<double> Tprescricaoquimio::fatorDiluicao(int pacote)
{
    Query componente(m_fatura);
    componente.setSql(QStringLiteral("SELECT FIRST 1 CODIGO FROM PACOTE2 WHERE PACOTE = :PACOTE ORDER BY INDICE"));
    componente.setParam(QStringLiteral("PACOTE"), pacote);
    componente.open();
    if (componente.eof())
        return std::nullopt;
    Query produto(m_zelva);
    produto.setSql(QStringLiteral("SELECT FATORDILUICAO FROM PRODUTOS WHERE NUMERO = :NUMERO"));
    produto.setParam(QStringLiteral("NUMERO"), componente.fieldByName("CODIGO").asInteger());
    produto.open();
    if (produto.eof())
        return std::nullopt;
    const Field &f = produto.fieldByName("FATORDILUICAO");
    return f.isNull() ? 0.0 : f.value().toDouble();
}

// Returns true once a row was available, even if both questions about the people in charge are
// cancelled, so the label can be printed without them.
bool Tprescricaoquimio::ImprimirEtiquetaClick()
{
    if (!TABELA.active() || TABELA.isEmpty())
        return false;
    Query rotulo(m_fatura);
    rotulo.setSql(QStringLiteral("SELECT N2.PROTOCOLO, N.CODIGOCPS, K.NOME, N2.DATAUSER1 AS DATA, N.FARMACIA, P.INDICE,\n"
                                 "P.DESCRICAO AS PQT, PA.A_NOME AS NOMEPACIENTE, PA.NASC, PA.CODIGOPAC, N2.DATAUSER1,\n"
                                 "N2.POSOLOGIA, N2.TEMPO_INFUSAO, N2.PACOTE, N2.VIA, PA.MAE\n")
                  + Juncoes
                  + QStringLiteral("WHERE N.PROTOCOLO = :PROTOCOLO AND P.INDICE = :PQT\nORDER BY N2.PROTOCOLO DESC, N2.INDICE"));
    rotulo.setParam(QStringLiteral("PROTOCOLO"), TABELA.fieldByName("PROTOCOLO").asInteger());
    // The phase is passed by its INDICE because the PQT column of TABELA holds the description,
    // not the key.
    rotulo.setParam(QStringLiteral("PQT"), TABELA.fieldByName("INDICE").asInteger());
    // Etiqueta lives as long as the screen, so without this the drugs of the previous label would
    // remain above the new ones.
    Etiqueta.Medicamentos.clear();
    Decimal total;
    for (rotulo.open(); !rotulo.eof(); rotulo.next()) {
        // A row whose volume cannot be computed is still listed, with 0mL.
        const VolumesQuimio::Linha l =
            VolumesQuimio::Calcula(rotulo.fieldByName("NOME").asString(),
                                   rotulo.fieldByName("POSOLOGIA").asString(),
                                   fatorDiluicao(rotulo.fieldByName("PACOTE").asInteger()));
        Etiqueta.Medicamentos << l.texto;
        total += l.soma;
        // The label is the last row's: its patient and its administration.
        Etiqueta.Paciente = rotulo.fieldByName("NOMEPACIENTE").asString();
        Etiqueta.Mae = rotulo.fieldByName("MAE").asString();
        const QDate nasc = rotulo.fieldByName("NASC").asDate();
        Etiqueta.Nascimento = nasc.isValid() ? nasc.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        Etiqueta.Registro = rotulo.fieldByName("CODIGOCPS").asString();
        Etiqueta.Prontuario = rotulo.fieldByName("CODIGOPAC").asString();
        Etiqueta.Via = rotulo.fieldByName("VIA").asString();
        const QDateTime tratamento = rotulo.fieldByName("DATAUSER1").asDateTime();
        Etiqueta.Tratamento = tratamento.isValid() ? tratamento.toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString();
        Etiqueta.TempoInfusao = rotulo.fieldByName("TEMPO_INFUSAO").asString();
    }
    // Written after the loop because the total needs the volume of every row.
    Etiqueta.VT = QStringLiteral("VT: ") + VolumesQuimio::Texto(total) + QStringLiteral(" mL");
    responsavel(QStringLiteral("Responsável geral manipulação (Código do Usuário)"), QStringLiteral("Farm Resp.:"),
                Etiqueta.FarmResp);
    responsavel(QStringLiteral("Quem manipulou (Código do Usuário)"), QStringLiteral("Resp Manip.:"), Etiqueta.RespManip);
    return true;
}

// Writes linha only when a matching user is found; a cancelled, blank, invalid or unknown answer
// leaves it unchanged. The line has the form "Farm Resp.:NAME - CRF:1234:BA", with the council,
// its number and the state separated by colons.
void Tprescricaoquimio::responsavel(const QString &pergunta, const QString &rotulo, QString &linha)
{
    QString resposta;
    if (!Prompter::current().input(QStringLiteral("Etiqueta"), pergunta, resposta) || resposta.trimmed().isEmpty())
        return;
    bool ok = false;
    const int codigo = resposta.trimmed().toInt(&ok);
    // A user code is a number: anything else is told and never reaches the database.
    if (!ok) {
        Prompter::current().warning(QStringLiteral("Código de usuário inválido: %1").arg(resposta.trimmed()));
        return;
    }
    // The name and council come from the MEDICOS record linked to the user, so a user without such
    // a link yields no row.
    Query q(m_fatura);
    q.setSql(QStringLiteral("SELECT M.A_NOME, M.TIPOCONSELHO, M.A_CREMEB, M.UFCREMEB FROM USUARIOS U\n"
                            "INNER JOIN MEDICOS M ON (M.A_MEDICOS = U.MEDICO) WHERE U.CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    q.open();
    if (q.eof())
        return;
    linha = rotulo + q.fieldByName("A_NOME").asString() + QStringLiteral(" - ")
            + q.fieldByName("TIPOCONSELHO").asString() + u':'
            + q.fieldByName("A_CREMEB").asString() + u':'
            + q.fieldByName("UFCREMEB").asString();
}

// Needs a current context whose sgbd is already set, since it is dereferenced for both
// transactions.
Tprescricaoquimio::Tprescricaoquimio()
    : Tprescricaoquimio(ContextoSistema::atual().sgbd->TransFatura(), ContextoSistema::atual().sgbd->TransZelva(),
                        ContextoSistema::atual().dados)
{
}
