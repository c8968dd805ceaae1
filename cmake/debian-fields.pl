#!/usr/bin/perl
# SPDX-License-Identifier: MIT
# Writes the fields of debian/control and debian/changelog that the quick
# CPack package needs as a CMake script, parsed by dpkg's own modules:
#   debian-fields.pl DEBIAN-DIR PACKAGE OUTPUT.cmake
use strict;
use warnings;
use Dpkg::Control::Info;
use Dpkg::Changelog::Parse;

my ($dir, $name, $out) = @ARGV;
my $control = Dpkg::Control::Info->new("$dir/control");
my $source = $control->get_source();
my $package = $control->get_pkg_by_name($name) or die "$dir/control: no package $name\n";
my $changelog = changelog_parse(file => "$dir/changelog");

# Substitution variables are dpkg-gencontrol's; CPack computes the
# library dependencies itself.
sub relations {
    my $value = shift // '';
    return join(', ', grep { length && !/^\$\{[^}]+\}$/ } map { s/^\s+|\s+$//gr } split(/,/, $value));
}
my ($summary, @long) = split(/\n/, $package->{Description});
my %fields = (
    MAINTAINER => $source->{Maintainer},
    SECTION => $package->{Section} // $source->{Section},
    PRIORITY => $package->{Priority} // $source->{Priority},
    HOMEPAGE => $source->{Homepage},
    DEPENDS => relations($package->{Depends}),
    RECOMMENDS => relations($package->{Recommends}),
    SUMMARY => $summary,
    DESCRIPTION => join("\n", map { $_ eq '.' ? '' : $_ } @long),
    VERSION => $changelog->{Version},
);
open(my $fh, '>', $out) or die "$out: $!\n";
print $fh "set(KAVRILENT_DEB_$_ [==[$fields{$_}]==])\n" for sort keys %fields;
close($fh) or die "$out: $!\n";
