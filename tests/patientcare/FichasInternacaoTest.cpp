// The three internment sheets laid out against a real main database: what each prints of the
// attendance it is given, the installation's switches, the signing professional and the
// absence of the previous patient's data when one instance prints two patients.

#include "AmbienteOcupacao.h"

#include "core/FuncoesData.h"
#include "patientcare/TFicha_BoletimInterna.h"
#include "patientcare/TFicha_CapaInterna.h"
#include "patientcare/TFicha_Inter.h"
#include "report/ReportDocument.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Every test starts from two contrasting accounts: cpsAna has nearly every field filled and
// cpsBeto leaves most of them out, so a value kept over from the first print shows up on the
// second. SetUp() writes database rows and stops there. The tests call cria() themselves, because
// the switches they need differ, and they do so before building a sheet on dados().
class FichasInternacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.basicos();
        // The stored name ends in a blank, while the sheets are expected to print "DR. PAULO ROCHA
        // - CLÍNICA MÉDICA" without one, so that exact match also covers the trimming.
        a.sql(QStringLiteral("INSERT INTO ESPECIALIDADE (CODESP, NOME) VALUES ('1', 'CLÍNICA MÉDICA ')"));
        // There is no WHERE, so this rewrites the doctors that exist at this moment. It has to run
        // before the insert of doctor 2, whose 5678/SE it would otherwise replace with 1234/BA.
        a.sql(QStringLiteral("UPDATE MEDICOS SET A_CREMEB = '1234', UFCREMEB = 'BA', ESPECIAL = '1'"));
        a.sql(QStringLiteral("INSERT INTO MEDICOS (A_MEDICOS, A_NOME, A_CREMEB, UFCREMEB, ESPECIAL) "
                             "VALUES (2, 'DRA. LUCIA MENDES', '5678', 'SE', '1')"));
        a.sql(QStringLiteral("INSERT INTO MEDICOSOLICITANTE (INDICE, CRM, NOME, UF) VALUES (1, '9999', 'DR. EXTERNO', 'PE')"));
        a.sql(QStringLiteral("INSERT INTO CID (CID10, DESCR) VALUES ('J189', 'PNEUMONIA NÃO ESPECIFICADA')"));
        ana = a.paciente(QStringLiteral("ANA MARIA SOUZA"), QDate(1980, 6, 15));
        a.sql(QStringLiteral("UPDATE PACIENTE SET PAI = 'JOAO SOUZA', TELEFONE = '7133334444', ENDERECO = 'RUA A', "
                             "NUMERO = '10', BAIRRO = 'CENTRO', CIDADE = 'SALVADOR', UF = 'BA', GAVETA = '1', "
                             "GAVETA1 = '77' WHERE CODIGOPAC = :P"),
              {{QStringLiteral("P"), ana}});
        cpsAna = a.atendimento(ana);
        // The day part of A_HORA is just a carrier, since the sheet is expected to show 14:35
        // alone. TIPOATEND1 '8' is the kind that prints as obstetric, and DIARIA 23 is the number
        // the bulletin test looks for.
        a.sql(QStringLiteral("UPDATE CPS1 SET A_DATAFAT = '2026-03-10', A_HORA = CAST('1899-12-30 14:35:00' AS TIMESTAMP), "
                             "A_CID = 'J189', TIPOATEND1 = '8', A_TIPO = '3', MATRICULA = 'M-77', DIARIA = 23 "
                             "WHERE CODIGOCPS = :C"),
              {{QStringLiteral("C"), cpsAna}});
        // A patient without birth date, parents or address, with a requesting doctor's council number.
        beto = a.paciente(QStringLiteral("BETO LIMA"), QDate());
        a.sql(QStringLiteral("UPDATE PACIENTE SET MAE = NULL WHERE CODIGOPAC = :P"), {{QStringLiteral("P"), beto}});
        cpsBeto = a.atendimento(beto);
        // The council number is stored with blanks around it, while MEDICOSOLICITANTE holds
        // '9999'. The expected signature "DR. EXTERNO" therefore depends on the number being
        // trimmed before the lookup.
        a.sql(QStringLiteral("UPDATE CPS1 SET SOLCREMEB = ' 9999 ', UFCREMEBSOL = 'PE', TIPOATEND1 = '0', A_TIPO = '4' "
                             "WHERE CODIGOCPS = :C"),
              {{QStringLiteral("C"), cpsBeto}});
    }

    // Settings come from two places: ocultadados goes into the ini text, which is set before
    // a.cria(), and the map goes into the company parameters, which are written after it.
    // Parameter values are passed as text, so switches are given as "S".
    void cria(const QVariantMap &parametros = {}, const QString &ocultadados = QStringLiteral("0"))
    {
        // The leading line break puts the section header on a line of its own even when the text
        // is appended to other ini content.
        a.ambiente.principal = QStringLiteral("\n[internacao]\nocultadados=") + ocultadados;
        a.cria();
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
            a.ambiente.parametroEmpresa(it.key(), it.value().toString());
    }

    // The pointer is borrowed: a.ambiente keeps the ownership, so a sheet built on it must not
    // outlive the fixture.
    TDados *dados() { return a.ambiente.dados.get(); }

    AmbienteOcupacao a;
    int ana = 0, beto = 0, cpsAna = 0, cpsBeto = 0;
};

} // namespace

// contains() on a string list compares whole items, so the expected strings here are complete
// printed texts, not fragments.
TEST_F(FichasInternacao, FichaDeInternamentoDoPaciente)
{
    cria();
    TFicha_Inter f(dados());
    f.Atendimento = cpsAna;
    f.w_Ala = QStringLiteral("UTI ADULTO");
    const QStringList t = textosDoRelatorio(f);
    EXPECT_TRUE(t.contains(QStringLiteral("FICHA DE INTERNAMENTO")));
    // The name comes from the patient's record, which the account row does not carry.
    EXPECT_TRUE(t.contains(QStringLiteral("ANA MARIA SOUZA")));
    // The age is taken at the admission date, not today: from 15/06/1980 to 10/03/2026 there are
    // 45 full years, the birthday of 2026 being still ahead. This keeps the result independent of
    // the day the test runs.
    EXPECT_EQ(f.valor(QStringLiteral("IDADE")), QString::number(CalculaIdade(QDate(1980, 6, 15), QDate(2026, 3, 10))));
    EXPECT_TRUE(t.contains(QStringLiteral("10/03/2026")));
    EXPECT_TRUE(t.contains(QStringLiteral("14:35")));
    EXPECT_TRUE(t.contains(QStringLiteral("RUA A, 10, CENTRO - SALVADOR/BA")));
    EXPECT_TRUE(t.contains(QStringLiteral("JOAO SOUZA")));
    EXPECT_TRUE(t.contains(QStringLiteral("PNEUMONIA NÃO ESPECIFICADA")));
    EXPECT_TRUE(t.contains(QStringLiteral("U.T.I.")));
    EXPECT_TRUE(t.contains(QStringLiteral("Obstétrico")));
    EXPECT_TRUE(t.contains(QStringLiteral("Tipo de Internamento:")));
    EXPECT_TRUE(t.contains(QStringLiteral("DR. PAULO ROCHA - CLÍNICA MÉDICA")));
    EXPECT_TRUE(t.contains(QStringLiteral("CRM: 1234 / BA")));
    // ExibirCodPacFicha_Inter is not set here. The blanks belong to the text, and
    // ParametrosDaFicha requires the very same string to be present, which shows that this absence
    // is not due to a misspelt caption.
    EXPECT_FALSE(t.contains(QStringLiteral(" Prontuário:  ")));
    // The bar code carries the account number, not the patient's code.
    EXPECT_EQ(f.element(QStringLiteral("Barra"))->text, QString::number(cpsAna));
}

TEST_F(FichasInternacao, OcultadadosTiraTelefoneEnderecoEFiliacao)
{
    cria({}, QStringLiteral("1"));
    TFicha_Inter f(dados());
    f.Atendimento = cpsAna;
    const QStringList t = textosDoRelatorio(f);
    // The company block keeps its own "Endereço:" and "Telefone:".
    EXPECT_EQ(t.count(QStringLiteral("Endereço:")), 1);
    EXPECT_EQ(t.count(QStringLiteral("Telefone:")), 1);
    // "MARIA", the mother's name, is compared with whole texts, so it does not collide with "ANA
    // MARIA SOUZA", which must still print.
    for (const char *oculto : {"Filiação:", "JOAO SOUZA", "MARIA", "7133334444",
                               "RUA A, 10, CENTRO - SALVADOR/BA"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(oculto))) << oculto;
    EXPECT_TRUE(t.contains(QStringLiteral("ANA MARIA SOUZA")));
}

TEST_F(FichasInternacao, SemNascimentoIdadeZeroEMedicoSolicitante)
{
    cria({{QStringLiteral("enfermariaparahospitaldia"), QStringLiteral("S")}});
    TFicha_Inter f(dados());
    f.Atendimento = cpsBeto;
    const QStringList t = textosDoRelatorio(f);
    // A missing birth date gives the text "0", not an empty value.
    EXPECT_EQ(f.valor(QStringLiteral("IDADE")), QStringLiteral("0"));
    // Beto's account has A_TIPO '4', and with enfermariaparahospitaldia on, the label expected for
    // it is "Hospital Dia".
    EXPECT_TRUE(t.contains(QStringLiteral("Hospital Dia")));
    // Kind "0": neither kind label prints.
    EXPECT_FALSE(t.contains(QStringLiteral("Tipo Inter.:")));
    EXPECT_FALSE(t.contains(QStringLiteral("Tipo de Internamento:")));
    // No professional given: the requesting doctor of the account's council number signs.
    EXPECT_TRUE(t.contains(QStringLiteral("DR. EXTERNO")));
    EXPECT_TRUE(t.contains(QStringLiteral("CRM: 9999 / PE")));
    // A professional given wins.
    f.CodMedico = 2;
    // The same instance is laid out again with nothing but CodMedico changed, so the new signature
    // must come from a fresh read and not from the first layout.
    const QStringList u = textosDoRelatorio(f);
    EXPECT_TRUE(u.contains(QStringLiteral("DRA. LUCIA MENDES")));
    EXPECT_TRUE(u.contains(QStringLiteral("CRM: 5678 / SE")));
    EXPECT_TRUE(u.contains(QStringLiteral("DRA. LUCIA MENDES - CLÍNICA MÉDICA")));
}

TEST_F(FichasInternacao, ParametrosDaFicha)
{
    // The first switch replaces the signing doctor with a blank signature line, the second adds
    // the record number, and the last two split the medical headings.
    cria({{QStringLiteral("removemedicocapaint"), QStringLiteral("S")},
          {QStringLiteral("ExibirCodPacFicha_Inter"), QStringLiteral("S")},
          {QStringLiteral("CapaInternaocaoRelMedico"), QStringLiteral("S")},
          {QStringLiteral("CapaInternaocaoEvolucao"), QStringLiteral("S")}});
    TFicha_Inter f(dados());
    f.Atendimento = cpsAna;
    // With dataatual set, the sheet prints data and hora as the caller formatted them, and the
    // admission date 10/03/2026 must disappear.
    f.dataatual = true;
    f.data = QStringLiteral("01/04/2026");
    f.hora = QStringLiteral("08:00");
    const QStringList t = textosDoRelatorio(f);
    EXPECT_TRUE(t.contains(QStringLiteral("Assinatura do Médico")));
    EXPECT_TRUE(t.contains(QStringLiteral("CRM:")));
    EXPECT_FALSE(t.contains(QStringLiteral("DR. PAULO ROCHA")));
    EXPECT_TRUE(t.contains(QStringLiteral(" Prontuário:  ")));
    EXPECT_TRUE(t.contains(QString::number(ana)));
    EXPECT_TRUE(t.contains(QStringLiteral("01/04/2026")));
    EXPECT_FALSE(t.contains(QStringLiteral("10/03/2026")));
    for (const char *rotulo : {"História:", "Exames Fisico:", "Evolução:", "Tratamentos:"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(rotulo))) << rotulo;
    // With both heading switches on, the four separate headings take the place of these two
    // combined ones.
    EXPECT_FALSE(t.contains(QStringLiteral("Histórico / Exames Físico")));
    EXPECT_FALSE(t.contains(QStringLiteral("Exames Complementares / Evolução")));
}

TEST_F(FichasInternacao, BoletimDeInternacao)
{
    // With this value on the insurers, the bulletin is expected to caption the card number "CNS:"
    // and not "Matricula:". It is written before the environment is created.
    a.sql(QStringLiteral("UPDATE CONVENIO SET FROMCONVENIO = 10"));
    cria();
    TFicha_BoletimInterna b(dados());
    b.Atendimento = cpsAna;
    QStringList t = textosDoRelatorio(b);
    EXPECT_TRUE(t.contains(QStringLiteral("Boletim de Internação")));
    EXPECT_TRUE(t.contains(QStringLiteral("ANA MARIA SOUZA")));
    EXPECT_TRUE(t.contains(QStringLiteral("CNS:")));
    EXPECT_FALSE(t.contains(QStringLiteral("Matricula:")));
    // GAVETA "1" prints no ambulatory record line; GAVETA1 "77" does.
    EXPECT_FALSE(t.join(u'|').contains(QStringLiteral("Pront. Amb:")));
    EXPECT_TRUE(t.contains(QStringLiteral("Pront. Inter:77")));
    EXPECT_TRUE(t.contains(QStringLiteral("Obsetetrico")));
    // The daily rates the insurer authorised, kept on the account.
    EXPECT_TRUE(t.contains(QStringLiteral("23")));
    // A line of the consent text may be part of a longer printed item, so the items are joined and
    // each line is searched as a trimmed fragment.
    for (const QString &l : TFicha_BoletimInterna::TextoAutorizacao())
        EXPECT_TRUE(t.join(u'\n').contains(l.trimmed())) << l.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("DR. PAULO ROCHA")));
    EXPECT_TRUE(t.contains(QStringLiteral("CRM: 1234 / BA")));

    // The second patient on the same instance: the requesting doctor signs with the account's
    // number, and nothing of the first patient is left.
    b.Atendimento = cpsBeto;
    // Nothing but Atendimento changed since the first print. A field that the layout fills only
    // when the account has a value would still hold ANA's data here.
    t = textosDoRelatorio(b);
    EXPECT_TRUE(t.contains(QStringLiteral("BETO LIMA")));
    EXPECT_TRUE(t.contains(QStringLiteral("DR. EXTERNO")));
    // There are no blanks around the slash when the number comes from the account, unlike "CRM:
    // 1234 / BA" for a registered doctor. The comparison is exact, so the two forms must stay
    // distinct.
    EXPECT_TRUE(t.contains(QStringLiteral("CRM: 9999/PE")));
    for (const char *antigo :
         {"ANA MARIA SOUZA", "JOAO SOUZA", "Pront. Inter:77", "Obsetetrico", "PNEUMONIA NÃO ESPECIFICADA", "23"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(antigo))) << antigo;

    // The caller's professional, and the installation that prints no consent text.
    b.nomemedico = QStringLiteral("DR. ESCOLHIDO");
    b.crmmedico = QStringLiteral("4321");
    b.ufcrmmedico = QStringLiteral("AL");
    // The parameter changes after b was built and printed twice, so the bulletin has to read it at
    // layout time and not in its constructor.
    a.ambiente.parametroEmpresa(QStringLiteral("NaoMostraTextoBI"), QStringLiteral("S"));
    t = textosDoRelatorio(b);
    EXPECT_TRUE(t.contains(QStringLiteral("DR. ESCOLHIDO")));
    EXPECT_TRUE(t.contains(QStringLiteral("CRM: 4321 / AL")));
    EXPECT_FALSE(t.join(u'\n').contains(QStringLiteral("Pelo presente autorizo")));
}

// The sheet and the cover share one data object and are printed in turn, which covers leftovers
// within an instance as well as between the two.
TEST_F(FichasInternacao, DuasFichasSeguidasNaoMisturamPacientes)
{
    cria();
    TFicha_Inter f(dados());
    TFicha_CapaInterna c(dados());
    f.Atendimento = c.Atendimento = cpsAna;
    // An ASSERT, because the later check that "JOAO SOUZA" is gone proves nothing unless the first
    // print had it.
    ASSERT_TRUE(textosDoRelatorio(f).contains(QStringLiteral("JOAO SOUZA")));
    QStringList capa = textosDoRelatorio(c);
    EXPECT_TRUE(capa.contains(QStringLiteral("PRONTUÁRIO")));
    EXPECT_TRUE(capa.contains(QStringLiteral("ANA MARIA SOUZA")));
    EXPECT_TRUE(capa.contains(QStringLiteral("15/06/1980")));
    f.Atendimento = c.Atendimento = cpsBeto;
    const QStringList t = textosDoRelatorio(f);
    EXPECT_TRUE(t.contains(QStringLiteral("BETO LIMA")));
    for (const char *antigo : {"ANA MARIA SOUZA", "JOAO SOUZA", "PNEUMONIA NÃO ESPECIFICADA", "U.T.I.", "Obstétrico"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(antigo))) << antigo;
    capa = textosDoRelatorio(c);
    EXPECT_TRUE(capa.contains(QStringLiteral("BETO LIMA")));
    EXPECT_FALSE(capa.contains(QStringLiteral("15/06/1980")));
    // As on the internment sheet, the cover gives age "0" to a patient without birth date, instead
    // of keeping ANA's.
    EXPECT_EQ(c.valor(QStringLiteral("IDADE")), QStringLiteral("0"));
}
