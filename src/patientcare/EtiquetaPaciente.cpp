/*
 * Builds the inpatient's labels as lists of text lines for three kinds of printer: fixed-width
 * text, EPL2 and ZPL. Each builder reads the struct's fields, formats them and returns the lines
 * without changing the patient or touching a device. The text label takes the age ready-made and
 * adds the bed type through SufixoTipo, whereas the EPL2 program works the age out itself and the
 * ZPL one prints none.
 */
#include "patientcare/EtiquetaPaciente.h"

#include "core/FuncoesData.h"
#include "core/FuncoesTexto.h"

// Blanks around the code are ignored, but the match is on text, so "01" gives an empty suffix.
QString EtiquetaPaciente::SufixoTipo(const QString &tipo)
{
    const QString t = tipo.trimmed();
    if (t == u"1")
        return QStringLiteral("ENF");
    if (t == u"2")
        return QStringLiteral("APTO");
    if (t == u"3")
        return QStringLiteral("UTI");
    return {};
}

// Integer division sets the rows: 5 labels give 2 rows, and 1 or 0 give none.
QStringList EtiquetaPaciente::TextoDuasColunas(int quantidade, const QString &idade) const
{
    const QString n = nome.left(38);
    // The dash is added even when the type has no suffix, so bed 101 of an unknown type reads
    // "101-".
    const QString l = leito.left(33) + u'-' + SufixoTipo(tipo);
    // Date (10), "  CPS.:" (7) and attendance (up to 9) come to 26 characters, within the 30 of
    // the column.
    const QString d = admissao.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  CPS.:") + atendimento.left(9);
    // A plan of 20 characters plus the 7 of the age caption uses 27 of the 30 columns, leaving
    // three for the age.
    const QString c = convenio.left(20);
    const QString m = medico.left(27);
    QStringList linhas;
    for (int i = 0; i < quantidade / 2; ++i) {
        // Both halves must start at the same columns on each line. The bed line pads to 29 but
        // puts two spaces before the right half, so 6 + 29 + 2 equals the 6 + 30 + 1 of the
        // others.
        linhas << QStringLiteral("Nome.:") + CompletaDireita(n, 30) + QStringLiteral(" Nome.:") + CompletaDireita(n, 30)
               << QStringLiteral("Leito:") + CompletaDireita(l, 29) + QStringLiteral("  Leito:") + CompletaDireita(l, 29)
               << QStringLiteral("Data.:") + CompletaDireita(d, 30) + QStringLiteral(" Data.:") + CompletaDireita(d, 30)
               // "Idate:" on the left half is what the printed labels have always shown.
               << QStringLiteral("Conv.:") + CompletaDireita(c + QStringLiteral(" Idate:") + idade, 30)
                      + QStringLiteral(" Conv.:") + CompletaDireita(c + QStringLiteral(" Idade:") + idade, 30)
               << QStringLiteral("Dr(a):") + CompletaDireita(m, 30) + QStringLiteral(" Dr(a):") + CompletaDireita(m, 30)
               << QStringLiteral(" ");
    }
    linhas << QString(QChar(0x1A));
    return linhas;
}

QStringList EtiquetaPaciente::ProgramaEPL2(int copias) const
{
    // The age is taken between birth and admission, not today, so a later reprint shows the same
    // one.
    const QString idade = IdadePorExtenso(nascimento, admissao);
    const QString aspas = QStringLiteral("\"");
    QStringList linhas{QStringLiteral("N")};
    for (int k = 0; k < copias; ++k) {
        const int y = 330 * k;
        // Adds one text command at dy dots below the top of the current copy. Only the fixed
        // prefix goes through arg(), so a percent sign in a patient's data is left alone.
        const auto texto = [&](int dy, const QString &fixo, const QString &dado) {
            linhas << QStringLiteral("A38,%1").arg(y + dy) + fixo + aspas + dado + aspas << QString();
        };
        // The bar code opens the copy at y, and the texts follow from y + 85 to y + 265. The
        // second copy (k = 1) thus runs from 330 to 595, clear of the first.
        linhas << QStringLiteral("B200,%1,0,1,2,8,80,N,").arg(y) + aspas + atendimento + aspas << QString();
        const QString normal = QStringLiteral(",0,1,2,2,N,");
        texto(85, normal, QStringLiteral("Prontuario:") + atendimento);
        texto(115, normal, QStringLiteral("Paciente..:") + nome.left(25));
        texto(145, normal, QStringLiteral("Convenio..:") + convenio.left(25));
        texto(175, normal, QStringLiteral("Prof. ....:") + medico.left(25));
        texto(205, normal, QStringLiteral("Data Nasc.:") + nascimento.toString(QStringLiteral("dd/MM/yyyy")));
        texto(235, normal, QStringLiteral("Idade.....:") + idade);
        texto(265, QStringLiteral(",0,1,3,3,N,"), QStringLiteral("*** INTERNACAO ***"));
    }
    linhas << QStringLiteral("P1");
    return linhas;
}

// Values go in at full length here, unlike the cuts of the other two labels, and both dates carry
// two-digit years.
QStringList EtiquetaPaciente::ProgramaZPL(int copias) const
{
    const QString curta = QStringLiteral("dd/MM/yy");
    QStringList linhas;
    for (int k = 0; k < copias; ++k)
        linhas << QStringLiteral("^XA") << QStringLiteral("PQ1") << QStringLiteral("^LH40")
               << QStringLiteral("^FO40,14^BCN,50,Y,N,N^PQ^FD") + atendimento + QStringLiteral("^FS")
               << QStringLiteral("^FO40,94^AD^FD") + nome + QStringLiteral("^FS")
               << QStringLiteral("^FO40,130^AD^FDInternado:") + admissao.toString(curta) + QStringLiteral(" Nasc: ")
                      + nascimento.toString(curta) + QStringLiteral("^FS")
               << QStringLiteral("^FO40,150^AD^FDMae:") + mae + QStringLiteral("^FS")
               << QStringLiteral("^FO40,170^AD^FDCPF:") + cpf + QStringLiteral("^FS") << QStringLiteral("^LL0")
               << QStringLiteral("^XZ");
    return linhas;
}
